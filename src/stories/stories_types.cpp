#include "stories/stories_types.h"

#include "platform/core/type_registry.h"
#include "stories/hello_im_aye_aye_controller.h"

namespace pw {

void RegisterStoriesTypes(TypeRegistry& registry) {
    registry.Add<HelloImAyeAyeController>();
}

}  // namespace pw
