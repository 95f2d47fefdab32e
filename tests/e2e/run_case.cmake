# Runs one end-to-end case (see CMakeLists.txt) and compares its output.
#
#   cmake -DPELLIWINK=build/pelliwink -DCONTENT=build/content -DCASE=tests/e2e/first_run
#         -DWORK=/tmp/somewhere -P tests/e2e/run_case.cmake
#
# Every run gets `--headless --seed 1` and the case's own preferences file, which starts
# empty (or as NAME.N.prefs has it, below). The output compared is what the runs print on stdout, in order; a case of
# several runs has "== run N" before each run's lines, and every run ends with
# "exit STATUS". NAME.actual in WORK keeps the output of the last attempt. With
# -DLAUNCHER="node;--no-experimental-fetch" the program is run through that command (the
# browser build's program under node).
#
# The expected file holds the output line by line; lines starting with "#" are
# comments. Normally the output must match exactly. With a first line
#   # match: in order
# each expected line must appear, whole, in the output in the given order, and other
# lines may come between (for cases that pin a few lines of a busy screen).
cmake_minimum_required(VERSION 3.25)

foreach(var PELLIWINK CONTENT CASE WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "run_case.cmake needs -D${var}=...")
    endif()
endforeach()

get_filename_component(name "${CASE}" NAME)
set(prefs "${WORK}/${name}.prefs")
# The grown-ups' corner keeps its progress beside the preferences: it starts empty too.
file(REMOVE "${prefs}" "${WORK}/${name}.progress")

set(scripts)
if(EXISTS "${CASE}.runs")
    # A table of runs: NAME.template is the script with {1}, {2}, ... where each line of
    # NAME.runs puts its words; a line is one run ("#" lines are comments).
    file(READ "${CASE}.template" template)
    file(STRINGS "${CASE}.runs" rows REGEX "^[^#]")
    set(n 0)
    foreach(row IN LISTS rows)
        math(EXPR n "${n} + 1")
        string(REGEX REPLACE "[ \t]+" ";" words "${row}")
        set(text "${template}")
        set(k 0)
        foreach(word IN LISTS words)
            math(EXPR k "${k} + 1")
            string(REPLACE "{${k}}" "${word}" text "${text}")
        endforeach()
        file(WRITE "${WORK}/${name}.${n}.script" "${text}")
        list(APPEND scripts "${WORK}/${name}.${n}.script")
    endforeach()
elseif(EXISTS "${CASE}.script")
    set(scripts "${CASE}.script")
else()
    set(n 1)
    while(EXISTS "${CASE}.${n}.script")
        list(APPEND scripts "${CASE}.${n}.script")
        math(EXPR n "${n} + 1")
    endwhile()
endif()
if(NOT scripts)
    message(FATAL_ERROR "${CASE}.expected has no ${name}.script nor ${name}.1.script beside it")
endif()
list(LENGTH scripts runs)

set(actual "")
set(run 0)
foreach(script IN LISTS scripts)
    math(EXPR run "${run} + 1")
    # A run may start on another scene than "1_Loading": NAME.N.scene (or NAME.scene)
    # beside the script holds the scene's name.
    string(REGEX REPLACE "\\.script$" ".scene" scene_file "${script}")
    set(scene_args)
    if(EXISTS "${scene_file}")
        file(STRINGS "${scene_file}" scene_name LIMIT_COUNT 1)
        set(scene_args --scene "${scene_name}")
    endif()
    # It may also start from prepared preferences: NAME.N.prefs (or NAME.prefs) beside
    # the script is copied over the case's preferences file first.
    string(REGEX REPLACE "\\.script$" ".prefs" prepared "${script}")
    if(EXISTS "${prepared}")
        file(COPY_FILE "${prepared}" "${prefs}")
    endif()
    # And NAME.N.progress, the grown-ups' corner's progress beside the preferences.
    string(REGEX REPLACE "\\.script$" ".progress" progress "${script}")
    if(EXISTS "${progress}")
        file(COPY_FILE "${progress}" "${WORK}/${name}.progress")
    endif()
    execute_process(
        COMMAND ${LAUNCHER} "${PELLIWINK}" --headless --seed 1 --content "${CONTENT}" --prefs "${prefs}"
                ${scene_args} --script "${script}"
        OUTPUT_VARIABLE out
        ERROR_VARIABLE err
        RESULT_VARIABLE status)
    if(runs GREATER 1)
        string(APPEND actual "== run ${run}\n")
    endif()
    string(APPEND actual "${out}exit ${status}\n")
    if(NOT err STREQUAL "")
        message(STATUS "stderr of run ${run}:\n${err}")
    endif()
endforeach()
file(WRITE "${WORK}/${name}.actual" "${actual}")

# The expected lines, comments dropped. Lines are walked by hand rather than as a CMake
# list, so that a ";" in a line stays a character.
file(READ "${CASE}.expected" text)
set(in_order FALSE)
set(wanted "")
while(NOT text STREQUAL "")
    string(FIND "${text}" "\n" end)
    if(end EQUAL -1)
        set(line "${text}")
        set(text "")
    else()
        string(SUBSTRING "${text}" 0 ${end} line)
        math(EXPR next "${end} + 1")
        string(SUBSTRING "${text}" ${next} -1 text)
    endif()
    if(line MATCHES "^# match: in order")
        set(in_order TRUE)
    elseif(NOT line MATCHES "^#")
        string(APPEND wanted "${line}\n")
    endif()
endwhile()

if(NOT in_order)
    if(NOT actual STREQUAL wanted)
        message(FATAL_ERROR "output differs from ${CASE}.expected\n"
                            "compare: diff ${CASE}.expected ${WORK}/${name}.actual\n"
                            "--- output ---\n${actual}")
    endif()
    return()
endif()

set(rest "\n${actual}")
while(NOT wanted STREQUAL "")
    string(FIND "${wanted}" "\n" end)
    string(SUBSTRING "${wanted}" 0 ${end} line)
    math(EXPR next "${end} + 1")
    string(SUBSTRING "${wanted}" ${next} -1 wanted)
    string(FIND "${rest}" "\n${line}\n" at)
    if(at EQUAL -1)
        message(FATAL_ERROR "expected, in order, but not found: ${line}\n"
                            "--- output ---\n${actual}")
    endif()
    string(LENGTH "\n${line}" skip)
    math(EXPR at "${at} + ${skip}")
    string(SUBSTRING "${rest}" ${at} -1 rest)
endwhile()
