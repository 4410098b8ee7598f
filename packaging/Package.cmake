# SPDX-License-Identifier: MIT
# The Debian package, built by CPack from the install rules:
# cpack --config <build>/CPackConfig.cmake (scripts/package.sh does it).
include(GNUInstallDirs)

set(deb_doc ${CMAKE_INSTALL_DATADIR}/doc/dialogcrafter)
set(deb_dir ${CMAKE_CURRENT_LIST_DIR}/debian)
# Debian wants the change log compressed, reproducibly (-n: no name or time).
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(
  OUTPUT ${changelog_gz}
  COMMAND gzip -9n -c ${deb_dir}/changelog > ${changelog_gz}
  DEPENDS ${deb_dir}/changelog
  COMMENT "Compressing the change log")
add_custom_target(changelog_gz ALL DEPENDS ${changelog_gz})
install(FILES ${deb_dir}/copyright DESTINATION ${deb_doc})
# The about box sends users to the README to report a problem: it goes with
# every install, compressed as Debian wants documents of more than 4 kB.
set(readme_gz ${CMAKE_CURRENT_BINARY_DIR}/README.md.gz)
add_custom_command(
  OUTPUT ${readme_gz}
  COMMAND gzip -9n -c ${PROJECT_SOURCE_DIR}/README.md > ${readme_gz}
  DEPENDS ${PROJECT_SOURCE_DIR}/README.md
  COMMENT "Compressing the README")
add_custom_target(readme_gz ALL DEPENDS ${readme_gz})
install(FILES ${readme_gz} DESTINATION ${deb_doc})
# The Debian change log and lintian's overrides belong to the package only:
# a component that a plain `cmake --install` leaves out and CPack adds.
install(FILES ${changelog_gz} DESTINATION ${deb_doc} COMPONENT debian EXCLUDE_FROM_ALL)
# Lintian reads French words of the programs and manual pages as misspellings.
install(FILES ${deb_dir}/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME dialogcrafter COMPONENT debian EXCLUDE_FROM_ALL)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};ALL;/"
                                 "${CMAKE_BINARY_DIR};${PROJECT_NAME};debian;/")

# The change log's latest entry names the version being packaged.
file(STRINGS ${deb_dir}/changelog changelog_head LIMIT_COUNT 1)
if(NOT changelog_head MATCHES "^dialogcrafter \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/debian/changelog does not begin with version ${PROJECT_VERSION}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME dialogcrafter)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "DialogCrafter developers")
set(CPACK_PACKAGE_CONTACT "DialogCrafter developers <developers@dialogcrafter.org>")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${CPACK_PACKAGE_CONTACT}")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION devel)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "compose Delphi message dialogs and get their source")
set(CPACK_PACKAGE_DESCRIPTION
    "DialogCrafter writes the MessageDlg and Application.MessageBox calls of
Object Pascal programs. Type the message, pick the dialog type or icon, the
buttons and a few options, preview the dialog as users will see it, and copy
or save the exact source of the call: the bare call, or the call wrapped in an
if..then..else or a case statement with one branch per button. Apostrophes are
doubled and long texts split, so that every snippet compiles.

The program's interface and the comments it writes are in French.")
# Libraries come from the binaries; the rest is what they load or show by
# name: Qt's French translations and the font the windows are laid out for.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n, fonts-liberation")
# The completion of dialogcrafter-gen works where bash-completion loads it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "bash-completion")
# Files under /etc are the administrator's: dpkg keeps their changes.
set(deb_conffiles ${CMAKE_CURRENT_BINARY_DIR}/conffiles)
file(CONFIGURE OUTPUT ${deb_conffiles} CONTENT "/etc/emacs/site-start.d/50dialogcrafter.el\n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${deb_conffiles})
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/strip-notes.cmake)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
    GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
include(CPack)
