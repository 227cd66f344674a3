# Installation of the programs' data (desktop entry, AppStream metadata, icon,
# manual pages, bash completion, Debian copyright and changelog) and the Debian
# package. pik-calc installs itself (cli/).
include(GNUInstallDirs)
find_package(PkgConfig REQUIRED)

set(PIK_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)
set(PIK_GENERATED_DIR ${PROJECT_BINARY_DIR}/packaging)
file(MAKE_DIRECTORY ${PIK_GENERATED_DIR})
# Debian names the documentation directory after the package, not the project.
set(PIK_DOC_DIR ${CMAKE_INSTALL_DATADIR}/doc/pik)

# gzip -9n: the best compression and no name or time stamp in the header, so
# the package is the same whenever it is built (Debian policy 12.3).
find_program(GZIP_PROGRAM gzip REQUIRED)

# help2man dates a page by SOURCE_DATE_EPOCH: the newest CHANGELOG.md entry's
# date (or SOURCE_DATE_EPOCH as given to cmake), so that the page, and the
# Russian catalogue that translates its date, are the same whenever it is built.
if(DEFINED ENV{SOURCE_DATE_EPOCH})
    set(PIK_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
    file(STRINGS ${PROJECT_SOURCE_DIR}/CHANGELOG.md pik_release
         REGEX "^## [0-9][0-9.]* \\([0-9]+-[0-9]+-[0-9]+\\)" LIMIT_COUNT 1)
    if(NOT pik_release MATCHES "\\(([0-9]+)-0*([0-9]+)-0*([0-9]+)\\)")
        message(FATAL_ERROR "CHANGELOG.md has no '## VERSION (YYYY-MM-DD)' entry")
    endif()
    # Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's
    # days_from_civil, for years from 1970 on).
    set(y ${CMAKE_MATCH_1})
    set(m ${CMAKE_MATCH_2})
    set(d ${CMAKE_MATCH_3})
    if(m LESS_EQUAL 2)
        math(EXPR y "${y} - 1")
        math(EXPR mp "${m} + 9")
    else()
        math(EXPR mp "${m} - 3")
    endif()
    math(EXPR era "${y} / 400")
    math(EXPR yoe "${y} - ${era} * 400")
    math(EXPR doy "(153 * ${mp} + 2) / 5 + ${d} - 1")
    math(EXPR doe "${yoe} * 365 + ${yoe} / 4 - ${yoe} / 100 + ${doy}")
    math(EXPR PIK_SOURCE_DATE_EPOCH "(${era} * 146097 + ${doe} - 719468) * 86400")
endif()

# Manual pages are made from the programs' --help by help2man. -N: no pointer
# to a Texinfo manual; --version-string: the page does not ask the program; -L:
# the include files and the status texts are UTF-8. The Russian pages are made
# from the English ones by po4a with the catalogues in packaging/man-ru/.
find_program(HELP2MAN_PROGRAM help2man REQUIRED)
find_program(PO4A_TRANSLATE_PROGRAM po4a-translate REQUIRED)
set(PIK_MAN_PAGES)
set(PIK_MAN_PAGES_RU)
set(PIK_MAN_STAMPS)
function(pik_man_page program)
    set(page ${PIK_GENERATED_DIR}/${program}.1)
    set(include ${PIK_PACKAGING_DIR}/${program}.h2m)
    add_custom_command(
        OUTPUT ${page} ${page}.gz
        # The window's --help needs no display; offscreen keeps it so if a
        # platform plugin is ever loaded first.
        COMMAND ${CMAKE_COMMAND} -E env QT_QPA_PLATFORM=offscreen
                SOURCE_DATE_EPOCH=${PIK_SOURCE_DATE_EPOCH}
                ${HELP2MAN_PROGRAM} -N -L C.UTF-8 --version-string=${PROJECT_VERSION}
                --include=${include} --output=${page} $<TARGET_FILE:${program}>
        COMMAND ${GZIP_PROGRAM} -9n --stdout ${page} > ${page}.gz
        DEPENDS ${program} ${include}
        COMMENT "Manual page ${program}(1)"
        VERBATIM)
    set(po ${PIK_PACKAGING_DIR}/man-ru/${program}.po)
    set(ru ${PIK_GENERATED_DIR}/ru/${program}.1)
    add_custom_command(
        OUTPUT ${ru}.stamp
        COMMAND ${CMAKE_COMMAND} -DPO4A_TRANSLATE=${PO4A_TRANSLATE_PROGRAM} -DMASTER=${page}
                -DPO=${po} -DOUTPUT=${ru} -DGZIP=${GZIP_PROGRAM}
                -P ${PROJECT_SOURCE_DIR}/cmake/TranslateManPage.cmake
        COMMAND ${CMAKE_COMMAND} -E touch ${ru}.stamp
        DEPENDS ${page} ${po} ${PROJECT_SOURCE_DIR}/cmake/TranslateManPage.cmake
        COMMENT "Russian manual page ${program}(1)"
        VERBATIM)
    set(PIK_MAN_PAGES ${PIK_MAN_PAGES} ${page}.gz PARENT_SCOPE)
    set(PIK_MAN_PAGES_RU ${PIK_MAN_PAGES_RU} ${ru}.gz PARENT_SCOPE)
    set(PIK_MAN_STAMPS ${PIK_MAN_STAMPS} ${ru}.stamp PARENT_SCOPE)
endfunction()

pik_man_page(pik-calc)
if(PIK_BUILD_GUI)
    pik_man_page(pik)
endif()

set(PIK_CHANGELOG ${PIK_GENERATED_DIR}/changelog.Debian.gz)
add_custom_command(
    OUTPUT ${PIK_CHANGELOG}
    COMMAND ${GZIP_PROGRAM} -9n --stdout ${PIK_PACKAGING_DIR}/changelog > ${PIK_CHANGELOG}
    DEPENDS ${PIK_PACKAGING_DIR}/changelog
    VERBATIM)
# The upstream changelog goes where Debian looks for it: changelog.gz.
set(PIK_UPSTREAM_CHANGELOG ${PIK_GENERATED_DIR}/changelog.gz)
add_custom_command(
    OUTPUT ${PIK_UPSTREAM_CHANGELOG}
    COMMAND ${GZIP_PROGRAM} -9n --stdout ${PROJECT_SOURCE_DIR}/CHANGELOG.md > ${PIK_UPSTREAM_CHANGELOG}
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md
    VERBATIM)
add_custom_target(pik_package_files ALL DEPENDS ${PIK_MAN_PAGES} ${PIK_MAN_STAMPS} ${PIK_CHANGELOG}
                                                ${PIK_UPSTREAM_CHANGELOG})

install(FILES ${PIK_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# OPTIONAL: a page po4a did not write (its catalogue lags the English page)
# fails docs_man_pages and scripts/check-package.sh, not the install.
install(FILES ${PIK_MAN_PAGES_RU} DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1 OPTIONAL)
install(FILES ${PIK_PACKAGING_DIR}/copyright ${PIK_CHANGELOG} DESTINATION ${PIK_DOC_DIR})
# The documents a user reads beside the manual pages, and the batch example
# file the manual names.
install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/README.ru.md
              ${PIK_UPSTREAM_CHANGELOG} ${PROJECT_SOURCE_DIR}/docs/guide.md
              ${PROJECT_SOURCE_DIR}/docs/guide.ru.md ${PROJECT_SOURCE_DIR}/docs/faq.md
              ${PROJECT_SOURCE_DIR}/docs/faq.ru.md ${PROJECT_SOURCE_DIR}/docs/loads.tsv
        DESTINATION ${PIK_DOC_DIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/docs/reference DESTINATION ${PIK_DOC_DIR})
install(FILES ${PIK_PACKAGING_DIR}/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME pik)

# bash-completion looks for a command's completion under its completionsdir,
# in a file named after the command. pkg-config gives the directory as an
# absolute path under bash-completion's own prefix: install it at the same place
# under ours.
pkg_check_modules(BASH_COMPLETION REQUIRED bash-completion)
pkg_get_variable(BASH_COMPLETION_PREFIX bash-completion prefix)
pkg_get_variable(BASH_COMPLETION_COMPLETIONSDIR bash-completion completionsdir)
file(RELATIVE_PATH PIK_COMPLETIONS_DIR ${BASH_COMPLETION_PREFIX} ${BASH_COMPLETION_COMPLETIONSDIR})
install(FILES ${PIK_PACKAGING_DIR}/pik-calc.bash-completion
        DESTINATION ${PIK_COMPLETIONS_DIR}
        RENAME pik-calc)
if(BUILD_TESTING)
    # Each manual page, English and Russian, made and clean under man --warnings.
    set(pik_pages pik-calc)
    if(PIK_BUILD_GUI)
        list(APPEND pik_pages pik)
    endif()
    add_test(NAME docs_man_pages
             COMMAND ${PROJECT_SOURCE_DIR}/tests/docs/man_pages_test.sh ${PIK_GENERATED_DIR}
                     ${pik_pages})
endif()
if(BUILD_TESTING)
    # bash-completion's own functions, which the completion calls, lie beside completionsdir.
    cmake_path(GET BASH_COMPLETION_COMPLETIONSDIR PARENT_PATH BASH_COMPLETION_DATADIR)
    add_test(NAME pik_calc_completion
             COMMAND ${PIK_PACKAGING_DIR}/test-completion.sh
                     ${BASH_COMPLETION_DATADIR}/bash_completion
                     ${PIK_PACKAGING_DIR}/pik-calc.bash-completion $<TARGET_FILE:pik-calc>)
endif()

if(PIK_BUILD_GUI)
    install(TARGETS pik RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    install(FILES ${PIK_PACKAGING_DIR}/org.example.pik.desktop
            DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${PIK_PACKAGING_DIR}/org.example.pik.metainfo.xml
            DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
    foreach(side IN LISTS PIK_ICON_SIDES)
        install(FILES ${PROJECT_BINARY_DIR}/ui/icons/${side}x${side}/pik.png
                DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${side}x${side}/apps)
    endforeach()
    install(FILES ${PROJECT_BINARY_DIR}/ui/icons/scalable/pik.svg
            DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
endif()

# What installing needs, which scripts/run.sh builds: the programs, the
# module, the icons, the manual pages and the changelog; not the tests.
add_custom_target(pik_installable DEPENDS pik-calc pik_package_files)
if(PIK_BUILD_GUI)
    add_dependencies(pik_installable pik pik_waveform pik_icon)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME pik)
set(CPACK_PACKAGE_VENDOR "PIK project")
set(CPACK_PACKAGE_CONTACT "PIK project <pik@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "peak current of a pulse in a resistive-inductive load")
set(CPACK_PACKAGE_DESCRIPTION
    "PIK calculates the current pulse in a resistive-inductive (R-L) load fed
by a 10 ms or 30 ms pulse of the 50 Hz mains or by the discharge of a
capacitor bank, from the closed forms of the circuit, in x87 80-bit extended
precision. It answers with the peak current, the time of the peak and a
status line.

The package holds the window (pik) and the command-line program (pik-calc)
that runs the same calculation for scripts and batches.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
# The changelog names Debian revision 1 of upstream 2.0.
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE https://example.org/pik/)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
# The libraries come from dpkg-shlibdeps (Qt's X11 platform plugin ships in
# libqt6gui6); the one thing it cannot see is the font the layout is measured for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(PIK_BUILD_GUI)
    # Qt's own Russian texts: context menus, file dialogs, the reasons of file errors.
    set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-extra, qt6-translations-l10n")
endif()
include(CPack)
