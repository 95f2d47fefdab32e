# The main screens at the window shapes the app must fill, for `make aspect-shots`:
# 4:3 (1024 x 768), 16:10 (1280 x 800), the design's 16:9 (1280 x 720) and 64:27
# (2560 x 1080, sold as 21:9), each as the desktop app shows it (dummy video driver):
# the start-up screen (caution, then the start panel), the main menu, the lesson menu
# (units, then a unit's lessons), two story steps
# (one with a backdrop), the quiz, the dictionary (letters, then a letter's words), the
# alphabet song and the AR screen's virtual desk with a card on it. The PNGs are
# WORK/WIDTHxHEIGHT-NAME.png.
#
#   cmake -DPELLIWINK=app -DPACK=dir -DWORK=dir -P aspect_shots.cmake
foreach(var PELLIWINK PACK WORK)
    if(NOT DEFINED ${var})
        message(FATAL_ERROR "aspect_shots.cmake: -D${var}=... is needed")
    endif()
endforeach()
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")

set(sizes 1024x768 1280x800 1280x720 2560x1080)

# One desktop run per screen and size, on preferences of its own: `prefs` holds the
# lines of the preferences file, `script` the run's commands, SHOT standing for the
# screenshot's file without ".png".
function(shoot name scene prefs script)
    foreach(size IN LISTS sizes)
        set(base "${WORK}/${size}-${name}")
        file(WRITE "${base}.prefs" "pelliwink-prefs 1\n${prefs}end\n")
        string(REPLACE "SHOT" "${base}" run "${script}")
        file(WRITE "${base}.script" "${run}quit\n")
        execute_process(
            COMMAND "${CMAKE_COMMAND}" -E env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
                    "${PELLIWINK}" --content "${PACK}" --prefs "${base}.prefs" --scene ${scene}
                    --window ${size} --script "${base}.script"
            OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE status)
        if(NOT status EQUAL 0 OR out MATCHES "(^|\n)error ")
            message(FATAL_ERROR "${name} at ${size}: the run failed (status ${status}):\n${out}${err}")
        endif()
    endforeach()
endfunction()

shoot(startup 1_Loading "i ParentalMessage 1\n" "frames 2\nwait 1.5\nscreenshot SHOT-caution.png\ncall LoadingManager.OnClickCloseCaution\nwait 1.5\nscreenshot SHOT.png\n")
shoot(main_menu 2_MainMenu "" "frames 2\nwait 2.5\nscreenshot SHOT.png\n")
shoot(lesson_menu ListenAndPractiseMenu "" "frames 2\nwait 1.5\nscreenshot SHOT.png\ncall ListenAndPractiseMenu.ShowLessonHolder 2\nwait 1\nscreenshot SHOT-lessons.png\n")
shoot(story_noisy_animals ListenAndSayStory "i LESSON_NUMBER 6\ni UNIT_NUMBER 2\n"
      "frames 2\nwait 1.2\ncall TheNoisyAnimalController.Next\nwait 1.5\nscreenshot SHOT.png\n")
shoot(story_red_ant ListenAndSayStory "i LESSON_NUMBER 6\ni UNIT_NUMBER 3\n"
      "frames 2\nwait 1.2\ncall TheRedAntController.Next\nwait 1.5\nscreenshot SHOT.png\n")
shoot(quiz LearnAndPlay "" "frames 2\nwait 5\nscreenshot SHOT.png\n")
shoot(dictionary Pictionary "" "frames 2\nwait 1\nscreenshot SHOT-letters.png\nclick PictionaryManager.panelLetter/B\nwait 1.5\nscreenshot SHOT.png\n")
shoot(alphabet_song SongPlay "i LESSON_NUMBER 1\ni UNIT_NUMBER 1\n" "frames 2\nwait 4\nscreenshot SHOT.png\n")
shoot(ar_desk ARScene "" "frames 2\nwait 1\nclick /Canvas/ParentNotice/Box/BtnClose\nwait 1\nscreenshot SHOT-empty.png\nar found CardA\nwait 2\nscreenshot SHOT.png\n")
message(STATUS "aspect shots in ${WORK}")
