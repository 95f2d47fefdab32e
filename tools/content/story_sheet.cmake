# The story sheet: every story template the story host holds, shown at its last step, on
# one PNG (part of `make content-sheet`). For each template it opens "ListenAndSayStory"
# with the template's unit and lesson stored, as the lesson menu leaves them, then:
#   1. a headless run presses Next 40 times; the press that shows the highest counter
#      is the last step;
#   2. the desktop app (dummy video driver) presses Next that often, lets the last
#      step's moves and fades end, and takes a screenshot;
# and pw-content lays the screenshots out with their template names.
#
#   cmake -DPELLIWINK=app -DPW_CONTENT=tool -DPACK=dir -DWORK=dir -DOUTPUT=file.png
#         -P story_sheet.cmake
foreach(var PELLIWINK PW_CONTENT PACK WORK OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "story_sheet.cmake: -D${var}=... is needed")
    endif()
endforeach()
file(MAKE_DIRECTORY "${WORK}")

# The host's template fields, in its order: every field but the canvas.
file(READ "${PACK}/scenes/ListenAndSayStory.json" scene)
set(templates)
string(JSON objects LENGTH "${scene}" objects)
math(EXPR last_object "${objects} - 1")
foreach(o RANGE ${last_object})
    string(JSON components ERROR_VARIABLE none LENGTH "${scene}" objects ${o} components)
    if(none OR components EQUAL 0)
        continue()
    endif()
    math(EXPR last_component "${components} - 1")
    foreach(c RANGE ${last_component})
        string(JSON type GET "${scene}" objects ${o} components ${c} type)
        if(NOT type STREQUAL "StoryController")
            continue()
        endif()
        string(JSON fields LENGTH "${scene}" objects ${o} components ${c} fields)
        math(EXPR last_field "${fields} - 1")
        foreach(f RANGE ${last_field})
            string(JSON field MEMBER "${scene}" objects ${o} components ${c} fields ${f})
            if(NOT field STREQUAL "canvas")
                string(JSON name GET "${scene}" objects ${o} components ${c} fields ${field})
                list(APPEND templates "${name}")
            endif()
        endforeach()
    endforeach()
endforeach()
if(NOT templates)
    message(FATAL_ERROR "${PACK}/scenes/ListenAndSayStory.json: no StoryController with templates")
endif()

set(shots)
foreach(name IN LISTS templates)
    if(NOT name MATCHES "^U([0-9]+)L([0-9]+)_")
        message(FATAL_ERROR "template ${name}: its name does not start with its unit and lesson (U1L3_...)")
    endif()
    set(unit ${CMAKE_MATCH_1})
    set(lesson ${CMAKE_MATCH_2})
    # The story's controller: the root component the template's Next button calls.
    file(READ "${PACK}/templates/${name}.json" template)
    string(REGEX MATCH "\"component\":[ \t\r\n]*\"([A-Za-z]+)\",[ \t\r\n]*\"operation\":[ \t\r\n]*\"Next\"" found "${template}")
    if(NOT found)
        message(FATAL_ERROR "${PACK}/templates/${name}.json: no button calls Next")
    endif()
    set(controller ${CMAKE_MATCH_1})

    set(prefs "${WORK}/${name}.prefs")
    file(WRITE "${prefs}" "pelliwink-prefs 1\ni LESSON_NUMBER ${lesson}\ni UNIT_NUMBER ${unit}\nend\n")

    # 1. Count the presses to the last step (the counter before it comes back to 1).
    set(script "frames 2\ndump ${controller}\n")
    foreach(i RANGE 1 40)
        string(APPEND script "call ${controller}.Next\nframes 1\ndump ${controller}\n")
    endforeach()
    file(WRITE "${WORK}/${name}.count.script" "${script}quit\n")
    execute_process(
        COMMAND "${PELLIWINK}" --headless --seed 1 --content "${PACK}" --prefs "${prefs}"
                --scene ListenAndSayStory --script "${WORK}/${name}.count.script"
        OUTPUT_VARIABLE out RESULT_VARIABLE status)
    string(REGEX MATCHALL "\"_?counter\":[0-9]+" counters "${out}")
    if(NOT status EQUAL 0 OR NOT counters)
        message(FATAL_ERROR "template ${name}: the headless run gave no counter (status ${status}):\n${out}")
    endif()
    # The last step is the highest counter; the first dump is the start (0 or 1).
    list(POP_FRONT counters)
    set(presses 0)
    set(highest -1)
    set(press 0)
    foreach(entry IN LISTS counters)
        math(EXPR press "${press} + 1")
        string(REGEX REPLACE ".*:" "" counter "${entry}")
        if(counter GREATER highest)
            set(highest ${counter})
            set(presses ${press})
        endif()
    endforeach()

    # 2. The last step on the desktop.
    set(png "${WORK}/${name}.png")
    set(script "frames 2\n")
    if(presses GREATER 0)
        foreach(i RANGE 1 ${presses})
            string(APPEND script "call ${controller}.Next\nframes 2\n")
        endforeach()
    endif()
    file(WRITE "${WORK}/${name}.shot.script" "${script}wait 3\nscreenshot ${png}\nquit\n")
    file(REMOVE "${png}")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                "${PELLIWINK}" --content "${PACK}" --prefs "${prefs}" --scene ListenAndSayStory
                --script "${WORK}/${name}.shot.script"
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
    if(NOT status EQUAL 0 OR NOT EXISTS "${png}")
        message(FATAL_ERROR "template ${name}: no screenshot (status ${status}):\n${out}${err}")
    endif()
    list(APPEND shots --shot "${name}=${png}")
endforeach()

execute_process(COMMAND "${PW_CONTENT}" shots --output "${OUTPUT}" ${shots}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "pw-content shots failed (status ${status})")
endif()
