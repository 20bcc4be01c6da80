# The page's program: the game's parts linked with the web start into linkloop.js and
# linkloop.wasm, the built assets packed beside them as linkloop.data (loaded before the game
# starts, so nothing is fetched while playing), and the page itself.
set(LINKLOOP_WEB_ASSETS "" CACHE PATH "A native build's asset folder, packed into the page's data")
if(NOT EXISTS "${LINKLOOP_WEB_ASSETS}/asset_names.txt")
  message(FATAL_ERROR "LINKLOOP_WEB_ASSETS='${LINKLOOP_WEB_ASSETS}' is not a built asset folder")
endif()

add_executable(linkloop-web web/web_main.cpp web/saved_in_browser.cpp web/page_probe.cpp web/sound_after_touch.cpp)
target_include_directories(linkloop-web PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(linkloop-web PRIVATE
  linkloop_game linkloop_warnings nlohmann_json::nlohmann_json)
set(LINKLOOP_WEB_OUTPUT "${CMAKE_BINARY_DIR}/page" CACHE PATH "Where the page's files go")
set_target_properties(linkloop-web PROPERTIES OUTPUT_NAME linkloop SUFFIX ".js"
  RUNTIME_OUTPUT_DIRECTORY "${LINKLOOP_WEB_OUTPUT}")
target_link_options(linkloop-web PRIVATE
  "SHELL:--preload-file ${LINKLOOP_WEB_ASSETS}@/assets"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/replay_files.js"
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/page_library.js"
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sMIN_WEBGL_VERSION=1
  -sEXPORTED_RUNTIME_METHODS=['ccall','UTF8ToString']
  # SDL's audio and its callbacks call these helpers of emscripten's library by name (a file,
  # since their names start with a dollar sign that no shell should see).
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${CMAKE_SOURCE_DIR}/web/library_functions.json)
set_property(TARGET linkloop-web APPEND PROPERTY LINK_DEPENDS
  "${CMAKE_SOURCE_DIR}/web/pre.js;${CMAKE_SOURCE_DIR}/web/page_library.js;${CMAKE_SOURCE_DIR}/web/replay_files.js")

# The page's own files, copied whenever they change (not only when the program is linked again).
set(page_files index.html manifest.webmanifest)
set(page_outputs "")
foreach(file IN LISTS page_files)
  add_custom_command(OUTPUT "${LINKLOOP_WEB_OUTPUT}/${file}"
    COMMAND "${CMAKE_COMMAND}" -E copy "${CMAKE_SOURCE_DIR}/web/${file}" "${LINKLOOP_WEB_OUTPUT}/${file}"
    DEPENDS "${CMAKE_SOURCE_DIR}/web/${file}" VERBATIM)
  list(APPEND page_outputs "${LINKLOOP_WEB_OUTPUT}/${file}")
endforeach()
add_custom_target(linkloop-web-page ALL DEPENDS ${page_outputs})
