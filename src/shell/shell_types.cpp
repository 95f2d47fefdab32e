/*
 * Enters the shell's components in the registry the caller passes in, one Add for each type, and
 * keeps no state of its own. A component missing from the list is not registered by this call.
 */
#include "shell/shell_types.h"

#include "platform/core/type_registry.h"
#include "shell/audio_manager.h"
#include "shell/button_sizing.h"
#include "shell/fade.h"
#include "shell/ga_manager.h"
#include "shell/home_button.h"
#include "shell/icon_preview.h"
#include "shell/music_button.h"
#include "shell/next_hint.h"
#include "shell/open_hyperlinks.h"

namespace pw {

void RegisterShellTypes(TypeRegistry& registry) {
    registry.Add<Fade>();
    registry.Add<GAManager>();
    registry.Add<AudioManager>();
    registry.Add<ButtonSizing>();
    registry.Add<OpenHyperlinks>();
    registry.Add<IconPreview>();
    registry.Add<MusicButton>();
    registry.Add<HomeButton>();
    registry.Add<NextHint>();
}

}  // namespace pw
