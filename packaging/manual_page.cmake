# cmake -DPROGRAM=... -DPAGE=.../name.N -DGZIP=... -P manual_page.cmake
# Writes PAGE from the program's own --manual-page and compresses it as Debian keeps manual pages.
execute_process(COMMAND "${PROGRAM}" --manual-page OUTPUT_FILE "${PAGE}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${PROGRAM} --manual-page failed (${rc})")
endif()
execute_process(COMMAND "${GZIP}" -9nf "${PAGE}" RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "gzip ${PAGE} failed (${rc})")
endif()
