# cmake -DBUILD_DIR=... -DWORK=... -DSOURCE_DIR=... [-DCHECK_PATHS=ON] -P install_relocated.cmake
# Installs the build to WORK/first, moves it to WORK/moved, runs the game from / headless with two
# screenshots, and checks what it left.
file(REMOVE_RECURSE "${WORK}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${WORK}/first"
                OUTPUT_QUIET RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc})")
endif()
file(RENAME "${WORK}/first" "${WORK}/moved")
foreach(file games/linkloop games/linkloop-tool lib/games/linkloop/liblinkloop.so
        share/applications/org.linkloop.game.desktop share/metainfo/org.linkloop.game.metainfo.xml
        share/icons/hicolor/16x16/apps/linkloop.png share/icons/hicolor/512x512/apps/linkloop.png
        share/icons/hicolor/scalable/apps/linkloop.svg share/man/man6/linkloop.6.gz
        share/man/man1/linkloop-tool.1.gz share/linkloop/assets/JELLEE-ROMAN.TTF
        share/doc/linkloop/copyright share/doc/linkloop/changelog.gz)
  if(NOT EXISTS "${WORK}/moved/${file}")
    message(FATAL_ERROR "the install has no ${file}")
  endif()
endforeach()
# Installed files name neither the build tree nor the sources.
if(CHECK_PATHS)
  foreach(binary games/linkloop games/linkloop-tool lib/games/linkloop/liblinkloop.so)
    file(STRINGS "${WORK}/moved/${binary}" leaks REGEX "${BUILD_DIR}|${SOURCE_DIR}")
    if(leaks)
      message(FATAL_ERROR "${binary} names the build machine's folders: ${leaks}")
    endif()
  endforeach()
endif()
set(data "${WORK}/data")
# Nothing lands in the system's library folders, where the loader would list it.
if(EXISTS "${WORK}/moved/lib/liblinkloop.so")
  message(FATAL_ERROR "the install put the game's library in lib/")
endif()
# Started by name from PATH, as a player starts it, so the game cannot lean on argv[0].
execute_process(COMMAND "${CMAKE_COMMAND}" -E env "PATH=${WORK}/moved/games:$ENV{PATH}"
                        sh -c "linkloop --headless --data-dir '${data}' --quit-after 7 --screenshot '${data}/splash.png' --at 2 --screenshot '${data}/home.png' --at 6.5"
                WORKING_DIRECTORY / RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the moved game exited with ${rc}")
endif()
file(READ "${data}/linkloop.log" log)
if(NOT log MATCHES "assets in ${WORK}/moved/share/linkloop/assets")
  message(FATAL_ERROR "the moved game did not take its own assets:\n${log}")
endif()
if(log MATCHES "cannot read|no asset folder|is missing")
  message(FATAL_ERROR "the moved game missed files:\n${log}")
endif()
foreach(shot splash home)
  file(SIZE "${data}/${shot}.png" size)
  if(size LESS 10000)
    message(FATAL_ERROR "${shot}.png is ${size} bytes: not a drawn screen")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
message(STATUS "installed, moved and run from /: splash and home drawn, no file missing")
