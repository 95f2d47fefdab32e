/*
 * Enters the screens' behaviours and their data assets in the registry it is given, through one
 * call. Add takes the class as a template argument, which is why the full header of each one is
 * included above.
 */
#include "listen_practise/listen_practise_types.h"

#include "listen_practise/controller.h"
#include "listen_practise/dialogue_manager.h"
#include "listen_practise/lesson_button_look.h"
#include "listen_practise/lesson_data.h"
#include "listen_practise/lesson_only.h"
#include "listen_practise/listen_and_practise_menu.h"
#include "listen_practise/six_words_controller.h"
#include "listen_practise/six_words_data.h"
#include "listen_practise/song_play.h"
#include "listen_practise/songs_controller.h"
#include "listen_practise/story_controller.h"
#include "listen_practise/words_of_the_week_data.h"
#include "platform/core/type_registry.h"

namespace pw {

void RegisterListenPractiseTypes(TypeRegistry& registry) {
    registry.Add<ListenAndPractiseMenu>();
    registry.Add<StoryController>();
    registry.Add<SongsController>();
    registry.Add<SongPlay>();
    registry.Add<WordsOfTheWeekData>();
    registry.Add<Controller>();
    registry.Add<SixWordsData>();
    registry.Add<SixWordsController>();
    // Lesson needs no entry here: LessonData holds its lessons by value and describes them as its
    // own field.
    registry.Add<LessonData>();
    registry.Add<DialogueManager>();
    registry.Add<LessonButtonLook>();
    registry.Add<LessonOnly>();
}

}  // namespace pw
