#include "ar/ar_types.h"

#include "ar/ar_scene_controller.h"
#include "ar/camera_focus_controller.h"
#include "ar/first_entry_notice.h"
#include "ar/object_script.h"
#include "ar/rotate_drag.h"
#include "ar/target_script.h"
#include "platform/ar/image_target.h"
#include "platform/core/type_registry.h"

namespace pw {

void RegisterArTypes(TypeRegistry& registry) {
    // The engine's image target too: its folder, platform/ar, has the same leaf name, and
    // one registration function per leaf name is what the build makes.
    registry.Add<ImageTarget>();
    registry.Add<ARSceneController>();
    registry.Add<TargetScript>();
    registry.Add<CameraFocusController>();
    registry.Add<ObjectScript>();
    registry.Add<RotateScript>();
    registry.Add<FirstEntryNotice>();
}

}  // namespace pw
