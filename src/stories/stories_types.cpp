#include "stories/stories_types.h"

#include "platform/core/type_registry.h"
#include "stories/good_morning_controller.h"
#include "stories/hello_im_aye_aye_controller.h"
#include "stories/how_are_you_controller.h"
#include "stories/the_noisy_animal_controller.h"
#include "stories/the_red_ant_controller.h"
#include "stories/whats_your_name_controller.h"

namespace pw {

void RegisterStoriesTypes(TypeRegistry& registry) {
    registry.Add<HelloImAyeAyeController>();
    registry.Add<GoodMorningController>();
    registry.Add<WhatsYourNameController>();
    registry.Add<HowAreYouController>();
    registry.Add<TheNoisyAnimalController>();
    registry.Add<TheRedAntController>();
}

}  // namespace pw
