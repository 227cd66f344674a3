# The Windows zip: pik-calc.exe with the documentation, the licence and the notices
# of the runtimes linked into it. `cpack -G ZIP` in the build folder (scripts/windows.sh).
set(PIK_WINDOWS_DOCS README.md LICENSE docs/loads.tsv)
install(FILES README.md LICENSE DESTINATION .)
install(FILES docs/loads.tsv DESTINATION docs)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME pik)
set(CPACK_PACKAGE_VENDOR "PIK project")
set(CPACK_PACKAGE_FILE_NAME pik-${PROJECT_VERSION}-win64)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
include(CPack)
