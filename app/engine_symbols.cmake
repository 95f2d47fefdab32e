# Writes OUT, a linker dynamic list of the engine symbols the camera module MODULE takes
# from the program (its undefined symbols of namespace pw), read with NM. The file is left
# untouched when the list is the same, so the programs are not linked again for nothing.
execute_process(COMMAND "${NM}" -D --undefined-only "${MODULE}" OUTPUT_VARIABLE listed
                RESULT_VARIABLE failed)
if(failed)
    message(FATAL_ERROR "cannot list the symbols of ${MODULE}")
endif()
string(REPLACE "\n" ";" lines "${listed}")
set(list "{\n")
foreach(line IN LISTS lines)
    if(line MATCHES "^ *U (_Z[^ ]*2pw[^ ]*)")
        string(APPEND list "  ${CMAKE_MATCH_1};\n")
    endif()
endforeach()
string(APPEND list "};\n")
set(old "")
if(EXISTS "${OUT}")
    file(READ "${OUT}" old)
endif()
if(NOT old STREQUAL list)
    file(WRITE "${OUT}" "${list}")
endif()
