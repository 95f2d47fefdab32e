/*
 * Adds the story controllers to a type registry, one call for each class. The function keeps no
 * state: what it adds goes into the registry the caller passes in. Nothing here happens at static
 * initialisation, so a lookup that needs these types has to come after the call.
 */
#include "stories/stories_types.h"

#include "stories/action_song_controller.h"
#include "stories/do_you_like_apples_controller.h"
#include "stories/english_for_our_class_controller.h"
#include "stories/give_me_some_bananas_controller.h"
#include "stories/good_morning_controller.h"
#include "stories/head_shoulder_knees_toes_controller.h"
#include "stories/hello_im_aye_aye_controller.h"
#include "stories/his_her_name_is_controller.h"
#include "stories/how_are_you_controller.h"
#include "stories/how_many_controller.h"
#include "stories/how_old_are_you_controller.h"
#include "stories/ihave_a_an_controller.h"
#include "stories/look_at_the_picture_controller.h"
#include "stories/my_family_controller.h"
#include "stories/the_noisy_animal_controller.h"
#include "stories/the_red_ant_controller.h"
#include "stories/this_is_my_family_controller.h"
#include "stories/touch_your_friend_controller.h"
#include "stories/touch_your_head_controller.h"
#include "stories/touch_your_knee_controller.h"
#include "stories/touch_your_nose_controller.h"
#include "stories/whats_your_name_controller.h"

#include "platform/core/type_registry.h"

namespace pw {

// A new story needs two edits here, its include and its Add line. Leaving out the Add line gives
// no compile error; the registry is simply not told of the class by this function.
void RegisterStoriesTypes(TypeRegistry& registry) {
    registry.Add<HelloImAyeAyeController>();
    registry.Add<GoodMorningController>();
    registry.Add<WhatsYourNameController>();
    registry.Add<HowAreYouController>();
    registry.Add<TheNoisyAnimalController>();
    registry.Add<TheRedAntController>();
    registry.Add<TouchYourNoseController>();
    registry.Add<TouchYourHeadController>();
    registry.Add<TouchYourKneeController>();
    registry.Add<DoYouLikeApplesController>();
    registry.Add<HowManyController>();
    registry.Add<EnglishForOurClassController>();
    registry.Add<TouchYourFriendController>();
    registry.Add<LookAtThePictureController>();
    // The class also carries its name as the string TYPE, so renaming the C++ class alone leaves
    // that string as it was.
    registry.Add<MyFamilyController>();
    registry.Add<HisHerNameIsController>();
    registry.Add<IhaveAAnController>();
    registry.Add<HowOldAreYouController>();
    registry.Add<ThisIsMyFamilyController>();
    registry.Add<HeadShoulderKneesToesController>();
    registry.Add<GiveMeSomeBananasController>();
    registry.Add<ActionSongController>();
}

}  // namespace pw
