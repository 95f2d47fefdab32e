# The screens sheet (part of `make content-sheet`): what a reviewer signs off, on one PNG,
# as the desktop app shows it (dummy video driver):
#   1. every step of every story template the story host holds: a headless run presses
#      Next 40 times and the press that shows the highest counter is the last step; a
#      desktop run then presses Next that often, with a screenshot before the first
#      press and after each;
#   2. every lesson screen that is not a story, opened from the lesson menu as a pupil
#      would (a headless run finds the scene a lesson leads to);
#   3. the AR screen with each card found in turn, its two models parked on the desk.
# pw-content lays the screenshots out with their names.
#
#   cmake -DPELLIWINK=app -DPW_CONTENT=tool -DPACK=dir -DWORK=dir -DOUTPUT=file.png
#         -P screens_sheet.cmake
foreach(var PELLIWINK PW_CONTENT PACK WORK OUTPUT)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "screens_sheet.cmake: -D${var}=... is needed")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
# A step's moves and fades take under a second; the last one is given longer.
set(step_wait 1.2)

function(desktop_run name scene prefs script)
    file(WRITE "${WORK}/${name}.shot.script" "${script}quit\n")
    execute_process(
        COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                "${PELLIWINK}" --content "${PACK}" --prefs "${prefs}" --scene ${scene}
                --script "${WORK}/${name}.shot.script"
        OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
    if(NOT status EQUAL 0)
        message(FATAL_ERROR "${name}: the desktop run failed (status ${status}):\n${out}${err}")
    endif()
endfunction()

function(write_prefs file unit lesson)
    file(WRITE "${file}" "pelliwink-prefs 1\ni LESSON_NUMBER ${lesson}\ni UNIT_NUMBER ${unit}\nend\n")
endfunction()

# 1. The story host's template fields, in its order: every field but the canvas.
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
    write_prefs("${prefs}" ${unit} ${lesson})

    # The presses to the last step (the counter before it comes back to 1).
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

    set(script "frames 2\nwait ${step_wait}\nscreenshot ${WORK}/${name}-0.png\n")
    set(names "${name}-0")
    if(presses GREATER 0)
        foreach(i RANGE 1 ${presses})
            string(APPEND script "call ${controller}.Next\nwait ${step_wait}\nscreenshot ${WORK}/${name}-${i}.png\n")
            list(APPEND names "${name}-${i}")
        endforeach()
    endif()
    desktop_run(${name} ListenAndSayStory "${prefs}" "${script}")
    set(step 0)
    foreach(shot IN LISTS names)
        if(NOT EXISTS "${WORK}/${shot}.png")
            message(FATAL_ERROR "template ${name}: no screenshot ${WORK}/${shot}.png")
        endif()
        list(APPEND shots --shot "${name} step ${step}=${WORK}/${shot}.png")
        math(EXPR step "${step} + 1")
    endforeach()
endforeach()

# 2. Every lesson that is not a story, on the scene the menu leads to.
foreach(unit RANGE 1 8)
    foreach(lesson RANGE 1 6)
        set(name "unit${unit}-lesson${lesson}")
        set(prefs "${WORK}/${name}.prefs")
        write_prefs("${prefs}" ${unit} ${lesson})
        file(WRITE "${WORK}/${name}.route.script"
             "frames 2\ncall ListenAndPractiseMenu.ShowLessonHolder ${unit}\nwait 0.5\n"
             "click /Canvas/PanelLesson/Box/LessonsHolder/BtnLesson${lesson}\nwait 0.8\nframes 2\nscene\nquit\n")
        execute_process(
            COMMAND "${PELLIWINK}" --headless --seed 1 --content "${PACK}" --prefs "${prefs}"
                    --scene ListenAndPractiseMenu --script "${WORK}/${name}.route.script"
            OUTPUT_VARIABLE out RESULT_VARIABLE status)
        if(NOT status EQUAL 0 OR NOT out MATCHES "current-scene ([A-Za-z0-9_]+)")
            message(FATAL_ERROR "${name}: the lesson menu led nowhere (status ${status}):\n${out}")
        endif()
        set(target ${CMAKE_MATCH_1})
        if(target STREQUAL "ListenAndSayStory")
            continue()
        endif()
        write_prefs("${prefs}" ${unit} ${lesson})
        desktop_run(${name} ${target} "${prefs}" "frames 2\nwait 3\nscreenshot ${WORK}/${name}.png\n")
        list(APPEND shots --shot "Unit ${unit} lesson ${lesson}: ${target}=${WORK}/${name}.png")
    endforeach()
endforeach()

# 3. The AR screen, each card found in turn.
file(WRITE "${WORK}/ar.prefs" "pelliwink-prefs 1\nend\n")
file(WRITE "${WORK}/ar.targets.script" "frames 2\nar targets\nquit\n")
execute_process(
    COMMAND "${PELLIWINK}" --headless --seed 1 --content "${PACK}" --prefs "${WORK}/ar.prefs"
            --scene ARScene --script "${WORK}/ar.targets.script"
    OUTPUT_VARIABLE out RESULT_VARIABLE status)
string(REGEX MATCHALL "ar-target [A-Za-z0-9_]+" targets "${out}")
# The notice for parents comes first on fresh preferences: closed as a parent would.
set(script "frames 2\nwait 1\nclick /Canvas/ParentNotice/Box/BtnClose\nwait 1\n")
foreach(entry IN LISTS targets)
    string(REPLACE "ar-target " "" target "${entry}")
    string(APPEND script "ar found ${target}\nwait 2\nscreenshot ${WORK}/ar-${target}.png\nar lost ${target}\nwait 1\n")
    list(APPEND shots --shot "AR ${target}=${WORK}/ar-${target}.png")
endforeach()
desktop_run(ar ARScene "${WORK}/ar.prefs" "${script}")

execute_process(COMMAND "${PW_CONTENT}" shots --columns 8 --output "${OUTPUT}" ${shots}
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
    message(FATAL_ERROR "pw-content shots failed (status ${status})")
endif()
