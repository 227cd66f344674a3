# Tests of the Windows build run under Wine, in a prefix inside the build folder that
# the fixture wine_prefix makes afresh before them and whose wineserver it stops after.
set(PIK_WINE_PREFIX ${PROJECT_BINARY_DIR}/wine-prefix)
set(CMAKE_CROSSCOMPILING_EMULATOR
    ${CMAKE_COMMAND} -E env WINEPREFIX=${PIK_WINE_PREFIX} WINEDEBUG=-all
    WINEDLLOVERRIDES=mscoree,mshtml= wine)
add_test(NAME wine_prefix_start COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-prefix.sh start ${PIK_WINE_PREFIX})
add_test(NAME wine_prefix_end COMMAND ${PROJECT_SOURCE_DIR}/cmake/wine-prefix.sh end ${PIK_WINE_PREFIX})
set_tests_properties(wine_prefix_start PROPERTIES FIXTURES_SETUP wine_prefix TIMEOUT 120)
set_tests_properties(wine_prefix_end PROPERTIES FIXTURES_CLEANUP wine_prefix)
