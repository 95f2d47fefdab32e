# Runs the checker on a pack and compares its output with the expected lines, in which
# PACK stands for the pack's folder; the checker must exit with STATUS (1 unless given).
# ARGS holds options that go before the pack (such as --strict).
if(NOT DEFINED STATUS)
    set(STATUS 1)
endif()
separate_arguments(args UNIX_COMMAND "${ARGS}")
execute_process(COMMAND ${CHECKER} ${args} ${PACK} OUTPUT_VARIABLE out RESULT_VARIABLE status)
string(REPLACE "${PACK}" "PACK" out "${out}")
file(READ ${EXPECTED} expected)
if(NOT status EQUAL STATUS)
    message(FATAL_ERROR "exit status ${status}, expected ${STATUS}\n${out}")
endif()
if(NOT out STREQUAL expected)
    message(FATAL_ERROR "output differs\n--- got\n${out}--- expected\n${expected}")
endif()
