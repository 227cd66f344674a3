# add_pik_test(<name> SOURCES <files...> LIBS <targets...> [LABELS <labels...>] [ENV <VAR=value...>])
# Builds one test executable and registers it with CTest.
function(add_pik_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS;ENV" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_link_libraries(${name} PRIVATE ${ARG_LIBS})
    add_test(NAME ${name} COMMAND ${name})
    if(ARG_LABELS)
        set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
    if(ARG_ENV)
        set_tests_properties(${name} PROPERTIES ENVIRONMENT "${ARG_ENV}")
    endif()
    set_tests_properties(${name} PROPERTIES TIMEOUT 120)
    pik_test_runs_under_wine(${name})
endfunction()

# pik_test_runs_under_wine(<tests...>)
# In the Windows build, a test runs under Wine in the prefix that the fixture
# wine_prefix makes afresh (cmake/WineTests.cmake): without the fixture CTest may
# start it while the prefix is being removed and made again, and it fails for no
# fault of its own. Every test registered by add_test directly calls this too.
function(pik_test_runs_under_wine)
    if(CMAKE_CROSSCOMPILING)
        set_tests_properties(${ARGN} PROPERTIES FIXTURES_REQUIRED wine_prefix)
    endif()
endfunction()
