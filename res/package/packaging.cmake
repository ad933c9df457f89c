# What `cmake --install` puts under the prefix, and the Debian package that
# CPack's DEB generator makes of it (scripts/package.sh):
#   bin/vostra-launcher
#   share/applications/Orbix网/Vostra/Vostra.desktop (the desktop-file ID
#     of the per-user start entry, which shadows it after the first start)
#   share/icons/hicolor/{48x48,256x256}/apps/vostra-launcher.png
#   share/doc/vostra-launcher/{copyright,changelog.gz}
#   share/man/man1/vostra-launcher.1.gz
# The package's dependencies are computed from the binary (dpkg-shlibdeps).
set(VOSTRA_PACKAGE_DIR ${PROJECT_SOURCE_DIR}/res/package)

install(TARGETS vostra-launcher RUNTIME DESTINATION bin)
install(FILES ${VOSTRA_PACKAGE_DIR}/Vostra.desktop DESTINATION share/applications/Orbix网/Vostra)

# The launcher icon (picture 273) in the sizes the icon theme looks for.
find_program(VOSTRA_CONVERT convert)
set(VOSTRA_ICON_SOURCE ${PROJECT_SOURCE_DIR}/res/icon/273.png)
set(VOSTRA_ICON_48 ${CMAKE_CURRENT_BINARY_DIR}/package/48/vostra-launcher.png)
set(VOSTRA_ICON_256 ${CMAKE_CURRENT_BINARY_DIR}/package/256/vostra-launcher.png)
if(VOSTRA_CONVERT)
    add_custom_command(OUTPUT ${VOSTRA_ICON_48}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/package/48
        COMMAND ${VOSTRA_CONVERT} ${VOSTRA_ICON_SOURCE} -resize 48x48 -strip PNG32:${VOSTRA_ICON_48}
        DEPENDS ${VOSTRA_ICON_SOURCE}
        COMMENT "Launcher icon at 48 pixels")
else()
    message(WARNING "ImageMagick's convert is missing: no 48-pixel icon for the package")
endif()
configure_file(${VOSTRA_ICON_SOURCE} ${VOSTRA_ICON_256} COPYONLY)
add_custom_target(vostra-package-icons ALL DEPENDS ${VOSTRA_ICON_48})
install(FILES ${VOSTRA_ICON_48} DESTINATION share/icons/hicolor/48x48/apps OPTIONAL)
install(FILES ${VOSTRA_ICON_256} DESTINATION share/icons/hicolor/256x256/apps)

# Debian's documentation: the copyright file, the changelog and the manual
# page, gzipped with no time stamp, as lintian asks.
set(VOSTRA_CHANGELOG_GZ ${CMAKE_CURRENT_BINARY_DIR}/package/changelog.gz)
add_custom_command(OUTPUT ${VOSTRA_CHANGELOG_GZ}
    COMMAND gzip -9 -n -c ${VOSTRA_PACKAGE_DIR}/changelog > ${VOSTRA_CHANGELOG_GZ}
    DEPENDS ${VOSTRA_PACKAGE_DIR}/changelog)
set(VOSTRA_MANPAGE_GZ ${CMAKE_CURRENT_BINARY_DIR}/package/vostra-launcher.1.gz)
add_custom_command(OUTPUT ${VOSTRA_MANPAGE_GZ}
    COMMAND gzip -9 -n -c ${VOSTRA_PACKAGE_DIR}/vostra-launcher.1 > ${VOSTRA_MANPAGE_GZ}
    DEPENDS ${VOSTRA_PACKAGE_DIR}/vostra-launcher.1)
add_custom_target(vostra-package-changelog ALL DEPENDS ${VOSTRA_CHANGELOG_GZ} ${VOSTRA_MANPAGE_GZ})
install(FILES ${VOSTRA_MANPAGE_GZ} DESTINATION share/man/man1)
install(FILES ${VOSTRA_PACKAGE_DIR}/copyright ${VOSTRA_CHANGELOG_GZ}
    DESTINATION share/doc/vostra-launcher)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME vostra-launcher)
set(CPACK_PACKAGE_VERSION ${VOSTRA_FILE_VERSION})
set(CPACK_PACKAGE_VENDOR "Orbix网")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "launcher of the online game Vostra")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
    "The desktop launcher of the browser game Vostra by Orbix网: a shaped\n"
    "login window with the operator's login page, the game in a frame of its\n"
    "own with hot keys, cache cleaning and a tray icon, a per-user install\n"
    "and a self-update.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Vostra launcher developers <launcher@orbix.example>")
# Not "games": lintian wants the binaries of that section under /usr/games.
set(CPACK_DEBIAN_PACKAGE_SECTION net)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://orbix.example/vostra/")
set(CPACK_STRIP_FILES ON)
include(CPack)
