# The replay checker (tools/check_replays.cpp) for node: the same rules and board the page plays,
# reading the replays straight from the machine's files (NODERAWFS). scripts/web-replays builds it
# and runs it on the recorded replays; the page's own build leaves it out.
add_executable(linkloop-check-replays EXCLUDE_FROM_ALL "${CMAKE_SOURCE_DIR}/tools/check_replays.cpp")
target_include_directories(linkloop-check-replays PRIVATE "${CMAKE_SOURCE_DIR}")
target_link_libraries(linkloop-check-replays PRIVATE linkloop_warnings linkloop_moves linkloop_board)
set_target_properties(linkloop-check-replays PROPERTIES SUFFIX ".js")
target_link_options(linkloop-check-replays PRIVATE
  -sNODERAWFS=1 -sENVIRONMENT=node -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)
