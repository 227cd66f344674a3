# GTest::gtest, GTest::gtest_main and GTest::gmock for every build.
#
# Natively Debian's built libraries are found. Debian ships no MinGW build of them,
# so a cross build compiles GoogleTest from the sources in /usr/src/googletest.
if(NOT CMAKE_CROSSCOMPILING)
    find_package(GTest REQUIRED)
    return()
endif()

set(PIK_GOOGLETEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest's sources")
if(NOT EXISTS ${PIK_GOOGLETEST_SOURCE}/CMakeLists.txt)
    message(FATAL_ERROR "GoogleTest's sources not found in ${PIK_GOOGLETEST_SOURCE} "
                        "(Debian package googletest; scripts/install-deps.sh --windows)")
endif()
set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
set(gtest_force_shared_crt OFF CACHE BOOL "" FORCE)
add_subdirectory(${PIK_GOOGLETEST_SOURCE} ${PROJECT_BINARY_DIR}/googletest EXCLUDE_FROM_ALL SYSTEM)
# Its CMake lists make the GTest:: aliases themselves. Its warnings are its own.
foreach(library gtest gtest_main gmock gmock_main)
    target_compile_options(${library} PRIVATE -w)
endforeach()
