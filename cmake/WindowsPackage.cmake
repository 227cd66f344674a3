# The Windows zip: pik-calc.exe with the documentation, the licence, the notices of
# the runtimes linked into it (GCC's runtime with its library exception and
# libquadmath; the MinGW-w64 runtime and winpthreads) and where the source is.
# `cpack -G ZIP` in the build folder (scripts/windows.sh).
install(FILES README.md LICENSE DESTINATION .)
install(FILES docs/loads.tsv DESTINATION docs)
install(FILES /usr/share/doc/gcc-mingw-w64-base/copyright DESTINATION licences
        RENAME gcc-runtime.txt)
install(FILES /usr/share/doc/mingw-w64-common/copyright DESTINATION licences
        RENAME mingw-w64-runtime-and-winpthreads.txt)
file(WRITE ${PROJECT_BINARY_DIR}/SOURCE.txt
     "PIK ${PROJECT_VERSION}: the source of this program is the PIK project's repository,\n"
     "the same version as this zip's name; the runtimes' sources are Debian's packages\n"
     "gcc-mingw-w64 and mingw-w64 (licences/ names their licences).\n")
install(FILES ${PROJECT_BINARY_DIR}/SOURCE.txt DESTINATION .)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME pik)
set(CPACK_PACKAGE_VENDOR "PIK project")
set(CPACK_PACKAGE_FILE_NAME pik-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
