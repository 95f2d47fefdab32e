# Runs the checker on a pack and compares its output with the expected lines; the
# checker must exit 1.
execute_process(COMMAND ${CHECKER} ${PACK} OUTPUT_VARIABLE out RESULT_VARIABLE status)
file(READ ${EXPECTED} expected)
if(NOT status EQUAL 1)
    message(FATAL_ERROR "exit status ${status}, expected 1\n${out}")
endif()
if(NOT out STREQUAL expected)
    message(FATAL_ERROR "output differs\n--- got\n${out}--- expected\n${expected}")
endif()
