# The desktop files of an install and the Debian package made from it (cpack -G DEB in the build
# folder). Installed, the game finds its assets at ../share/linkloop/assets beside bin/linkloop.

install(FILES "${CMAKE_SOURCE_DIR}/packaging/linkloop.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
# The icon is the home screen's title art, drawn from its SVG source at the icon sizes.
set(linkloop_icon_svg "${CMAKE_BINARY_DIR}/asset-sources/svg/ModeTitle.svg")
set(linkloop_icons)
foreach(size 64 128 256)
  set(icon "${CMAKE_BINARY_DIR}/icons/${size}/linkloop.png")
  add_custom_command(OUTPUT "${icon}"
    COMMAND "${CMAKE_COMMAND}" -E make_directory "${CMAKE_BINARY_DIR}/icons/${size}"
    COMMAND "${LINKLOOP_RSVG_CONVERT}" -w ${size} -h ${size} -o "${icon}" "${linkloop_icon_svg}"
    COMMENT "Drawing the ${size} px icon")
  list(APPEND linkloop_icons "${icon}")
  install(FILES "${icon}" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps COMPONENT game)
endforeach()
add_custom_target(linkloop_icons ALL DEPENDS ${linkloop_icons})
add_dependencies(linkloop_icons assets)
install(FILES "${linkloop_icon_svg}" RENAME linkloop.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME linkloop)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "Linkloop developers <linkloop@localhost>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait chain-link puzzle game")
set(CPACK_PACKAGE_DESCRIPTION "Tap a chain link and the longest path of touching links of its colour
clears; obstacles take hits, long paths leave boosters. 225 levels, coins, hint tools and
tutorials. The desktop build of a phone game (advertisements are simulated).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies come from what the binaries link (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
