# Writes the manual page the built program prints: -DPROGRAM=karanlik -DOUTPUT=karanlik.6
set(ENV{ASAN_OPTIONS} "detect_leaks=0")
execute_process(COMMAND ${PROGRAM} --man-page OUTPUT_FILE ${OUTPUT}.new RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  file(REMOVE ${OUTPUT}.new)
  message(FATAL_ERROR "${PROGRAM} --man-page failed: ${status}")
endif()
file(RENAME ${OUTPUT}.new ${OUTPUT})
