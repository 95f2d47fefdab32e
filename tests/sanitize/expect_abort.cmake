# Runs the probe (ub_probe.cpp) with each kind of undefined behaviour and fails unless
# the sanitizers stop it with an abort: an exit status would be one that some test
# expects (1 for a script with an error line), and could hide the report.
foreach(kind_and_value "int;2000000000" "float;1e30")
    list(GET kind_and_value 0 kind)
    list(GET kind_and_value 1 value)
    execute_process(COMMAND ${PROBE} ${kind} ${value} RESULT_VARIABLE status
                    OUTPUT_VARIABLE out ERROR_VARIABLE err)
    if(status MATCHES "^[0-9]+$")
        message(FATAL_ERROR "ub_probe ${kind} ${value}: exit status ${status}, expected an abort\n"
                            "${out}${err}")
    endif()
endforeach()
