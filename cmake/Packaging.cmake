# Installation of the window program and the Debian package.
include(GNUInstallDirs)

if(PIK_BUILD_GUI)
    install(TARGETS pik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PROJECT_SOURCE_DIR}/ui/pik.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PROJECT_BINARY_DIR}/ui/pik.png
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/32x32/apps)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pik)
set(CPACK_PACKAGE_VENDOR "PIK project")
set(CPACK_PACKAGE_CONTACT "PIK project <pik@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Peak current of a pulse in a resistive-inductive load")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The libraries come from dpkg-shlibdeps (Qt's X11 platform plugin ships in
# libqt6gui6); the one thing it cannot see is the font the layout is measured for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(PIK_BUILD_GUI)
    set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-dejavu-extra)
endif()
include(CPack)
