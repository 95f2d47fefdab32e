/*
 * Hands each component class of the start-up and menu screens to the registry as a template
 * argument; a new component needs its own Add line in RegisterStartupTypes, besides its include,
 * to be registered here.
 */
#include "startup/startup_types.h"

#include "platform/core/type_registry.h"
#include "startup/animated_ui.h"
#include "startup/how_to_play.h"
#include "startup/loading_manager.h"
#include "startup/main_menu_manager.h"
#include "startup/placeholder_screen.h"
#include "startup/popup_base.h"
#include "startup/settings_mute_toggle.h"

namespace pw {

void RegisterStartupTypes(TypeRegistry& registry) {
    registry.Add<AnimatedUI>();
    registry.Add<PopupBase>();
    registry.Add<LoadingManager>();
    registry.Add<HowToPlay>();
    registry.Add<MainMenuManager>();
    registry.Add<SettingsMuteToggle>();
    registry.Add<PlaceholderScreen>();
}

}  // namespace pw
