# The desktop files of an install and the Debian package made from it (cpack -G DEB in the build
# folder). One layout for both: the game in games/ (its binary finds the assets at
# ../share/linkloop/assets), the tool in bin/, the phone library in the private folder
# lib/games/linkloop/ (docs/android.md), the licence and changelog in share/doc/linkloop/.

# Who the package names as its maintainer: Debian's own settings when they are given, else the
# author of this checkout's commits.
if(NOT DEFINED CACHE{LINKLOOP_MAINTAINER})
  set(maintainer "")
  if(DEFINED ENV{DEBEMAIL} AND NOT "$ENV{DEBEMAIL}" STREQUAL "")
    set(maintainer "$ENV{DEBFULLNAME} <$ENV{DEBEMAIL}>")
  else()
    find_program(LINKLOOP_GIT git)
    if(LINKLOOP_GIT)
      execute_process(COMMAND "${LINKLOOP_GIT}" -C "${CMAKE_SOURCE_DIR}" log -1 "--format=%an <%ae>"
                      OUTPUT_VARIABLE maintainer OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
  endif()
  string(STRIP "${maintainer}" maintainer)
  if(maintainer STREQUAL "")
    message(WARNING "No maintainer for the package: set LINKLOOP_MAINTAINER to \"Name <address>\"")
  endif()
  set(LINKLOOP_MAINTAINER "${maintainer}" CACHE STRING "Maintainer of the Debian package, \"Name <address>\"")
endif()

set(linkloop_doc_dir "${CMAKE_INSTALL_DATADIR}/doc/linkloop")
set(linkloop_package_dir "${CMAKE_BINARY_DIR}/packaging")
file(MAKE_DIRECTORY "${linkloop_package_dir}")
find_program(LINKLOOP_GZIP gzip REQUIRED)

# The machine-readable copyright file, its licence texts taken from LICENSE and the font's OFL.
function(linkloop_debian_text out)
  set(text "")
  foreach(line IN LISTS ARGN)
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      string(APPEND text " .\n")
    else()
      string(APPEND text " ${line}\n")
    endif()
  endforeach()
  string(REGEX REPLACE "( \\.\n)+$" "" text "${text}")
  string(REGEX REPLACE "\n$" "" text "${text}")
  set(${out} "${text}" PARENT_SCOPE)
endfunction()
file(STRINGS "${CMAKE_SOURCE_DIR}/LICENSE" licence_lines)
set(zlib_lines)
set(in_notice OFF)
foreach(line IN LISTS licence_lines)
  if(line MATCHES "^  This software is provided")
    set(in_notice ON)
  endif()
  if(in_notice)
    if(NOT line STREQUAL "" AND NOT line MATCHES "^  ")
      break()
    endif()
    list(APPEND zlib_lines "${line}")
  endif()
endforeach()
if(NOT zlib_lines)
  message(FATAL_ERROR "LICENSE: the zlib notice (\"  This software is provided ...\") is missing")
endif()
linkloop_debian_text(LINKLOOP_ZLIB_TEXT ${zlib_lines})
file(STRINGS "${CMAKE_SOURCE_DIR}/assets/font/OFL.txt" ofl_lines)
linkloop_debian_text(LINKLOOP_OFL_TEXT ${ofl_lines})
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
  "${CMAKE_SOURCE_DIR}/LICENSE" "${CMAKE_SOURCE_DIR}/assets/font/OFL.txt")
configure_file(packaging/copyright.in "${linkloop_package_dir}/copyright" @ONLY)
install(FILES "${linkloop_package_dir}/copyright" DESTINATION ${linkloop_doc_dir} COMPONENT game)

# The changelog, compressed as Debian keeps it (gzip -9n: no name or time inside).
configure_file(packaging/changelog.in "${linkloop_package_dir}/changelog" @ONLY)
set(changelog_gz "${linkloop_package_dir}/changelog.gz")
add_custom_command(OUTPUT "${changelog_gz}"
  COMMAND "${LINKLOOP_GZIP}" -9n -c "${linkloop_package_dir}/changelog" > "${changelog_gz}"
  DEPENDS "${linkloop_package_dir}/changelog" VERBATIM)
add_custom_target(linkloop_changelog ALL DEPENDS "${changelog_gz}")
install(FILES "${changelog_gz}" DESTINATION ${linkloop_doc_dir} COMPONENT game)
# The manual pages, written by the programs from the tables they print with --help.
set(linkloop_manual_pages)
foreach(page "linkloop-game;linkloop;6" "linkloop-tool;linkloop-tool;1")
  list(GET page 0 target)
  list(GET page 1 name)
  list(GET page 2 section)
  set(file "${linkloop_package_dir}/${name}.${section}")
  add_custom_command(OUTPUT "${file}.gz"
    COMMAND "${CMAKE_COMMAND}" "-DPROGRAM=$<TARGET_FILE:${target}>" "-DPAGE=${file}" "-DGZIP=${LINKLOOP_GZIP}"
            -P "${CMAKE_SOURCE_DIR}/packaging/manual_page.cmake"
    DEPENDS ${target} "${CMAKE_SOURCE_DIR}/packaging/manual_page.cmake" VERBATIM)
  list(APPEND linkloop_manual_pages "${file}.gz")
  install(FILES "${file}.gz" DESTINATION ${CMAKE_INSTALL_MANDIR}/man${section} COMPONENT game)
endforeach()
add_custom_target(linkloop_manual_pages ALL DEPENDS ${linkloop_manual_pages})

install(FILES packaging/lintian-overrides RENAME linkloop
  DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides COMPONENT game)

# The compilers' version notes (.comment) serve nobody in an installed binary; Debian's own
# packaging removes them the same way.
install(CODE "set(linkloop_objcopy \"${CMAKE_OBJCOPY}\")
  set(linkloop_binaries games/linkloop games/linkloop-tool ${LINKLOOP_INSTALL_LIBRARYDIR}/liblinkloop.so)"
  COMPONENT game)
install(CODE [[
  foreach(binary IN LISTS linkloop_binaries)
    execute_process(COMMAND "${linkloop_objcopy}" --remove-section=.comment
                            "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/${binary}" RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0)
      message(FATAL_ERROR "objcopy could not drop the .comment section of ${binary}")
    endif()
  endforeach()
]] COMPONENT game)

# The desktop entry and the AppStream metainfo are named by the app id, as software centres match
# them. The metainfo's screenshots are the game's own (target linkloop_screenshots writes them,
# for publishing at LINKLOOP_SCREENSHOT_URL).
# Installed under /usr (the package), the game's font is Debian's own file, not a second copy:
# the asset keeps its name and points into fonts-comfortaa, which the package depends on.
install(CODE [[
  set(font "$ENV{DESTDIR}${CMAKE_INSTALL_PREFIX}/share/linkloop/assets/JELLEE-ROMAN.TTF")
  if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND EXISTS "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf")
    file(REMOVE "${font}")
    file(CREATE_LINK "../../fonts/truetype/comfortaa/Comfortaa-Bold.ttf" "${font}" SYMBOLIC)
  endif()
]] COMPONENT game)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-comfortaa")

install(FILES "${CMAKE_SOURCE_DIR}/packaging/linkloop.desktop" RENAME "${LINKLOOP_APP_ID}.desktop"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/applications COMPONENT game)
set(LINKLOOP_SCREENSHOT_URL "https://linkloop.org/screenshots" CACHE STRING
  "Where the metainfo's screenshots are published (made by the target linkloop_screenshots)")
set(LINKLOOP_STORE_PAGE "https://play.google.com/store/apps/details?id=${LINKLOOP_APP_ID}")
configure_file(packaging/linkloop.metainfo.xml.in "${linkloop_package_dir}/${LINKLOOP_APP_ID}.metainfo.xml" @ONLY)
install(FILES "${linkloop_package_dir}/${LINKLOOP_APP_ID}.metainfo.xml"
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo COMPONENT game)
set(linkloop_shots_dir "${linkloop_package_dir}/screenshots")
add_custom_target(linkloop_screenshots
  COMMAND "${CMAKE_COMMAND}" -E make_directory "${linkloop_shots_dir}/data"
  COMMAND linkloop-game --headless --window 540x960 --seed 1 --data-dir "${linkloop_shots_dir}/data"
          --open home --screenshot "${linkloop_shots_dir}/home.png" --at 2 --quit-after 2.1
  COMMAND linkloop-game --headless --window 540x960 --seed 1 --data-dir "${linkloop_shots_dir}/data"
          --open play-3-goals --screenshot "${linkloop_shots_dir}/play-3-goals.png" --at 13 --quit-after 13.1
  COMMAND linkloop-game --headless --window 540x960 --seed 1 --data-dir "${linkloop_shots_dir}/data"
          --open level-complete --screenshot "${linkloop_shots_dir}/level-complete.png" --at 14.5
          --quit-after 14.6
  COMMAND "${CMAKE_COMMAND}" -E rm -rf "${linkloop_shots_dir}/data"
  DEPENDS linkloop-game assets
  COMMENT "Screenshots for the metainfo in ${linkloop_shots_dir}" VERBATIM)
# The icon: the asset build's AppIcon picture, drawn afresh for every size it is installed at (its
# drawing changes below 32 pixels), and its large drawing as the scalable one.
set(linkloop_icons)
foreach(size 16 24 32 48 64 128 256 512)
  set(dir "${CMAKE_BINARY_DIR}/icons/${size}")
  file(MAKE_DIRECTORY "${dir}")
  file(WRITE "${dir}/names.txt" "png ${size} ${size} AppIcon.png\n")
  add_custom_command(OUTPUT "${dir}/linkloop.png" "${dir}/AppIcon.svg"
    COMMAND linkloop_draw_pictures "${dir}/names.txt" "${dir}"
    COMMAND "${LINKLOOP_RSVG_CONVERT}" -w ${size} -h ${size} -o "${dir}/linkloop.png" "${dir}/AppIcon.svg"
    DEPENDS linkloop_draw_pictures "${dir}/names.txt"
    COMMENT "Drawing the ${size} px icon" VERBATIM)
  list(APPEND linkloop_icons "${dir}/linkloop.png")
  install(FILES "${dir}/linkloop.png" DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps
          COMPONENT game)
endforeach()
add_custom_target(linkloop_icons ALL DEPENDS ${linkloop_icons})
install(FILES "${CMAKE_BINARY_DIR}/icons/256/AppIcon.svg" RENAME linkloop.svg
  DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps COMPONENT game)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME linkloop)
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_CONTACT "${LINKLOOP_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${LINKLOOP_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "portrait chain-link puzzle game")
# Every line under 80 characters, as Debian's tools show them.
set(CPACK_PACKAGE_DESCRIPTION "Tap a chain link and the longest path of touching links of its
colour clears; obstacles take hits, long paths leave boosters.
225 levels, coins, hint tools and tutorials. The desktop build of a
phone game (its advertisements are simulated).")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The dependencies come from what the binaries link (dpkg-shlibdeps, from dpkg-dev).
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_STRIP_FILES ON)
include(CPack)
