/*
 * Adds the shared component types to the registry it is given, one call per type. A type left out
 * here is not registered by this function, so a new shared behaviour needs both its include and
 * its own line.
 */
#include "shared/shared_types.h"

#include "platform/core/type_registry.h"
#include "shared/audio_manager.h"
#include "shared/bubble_tail.h"
#include "shared/button_sizing.h"
#include "shared/fade.h"
#include "shared/ga_manager.h"
#include "shared/home_button.h"
#include "shared/icon_preview.h"
#include "shared/music_button.h"
#include "shared/next_hint.h"
#include "shared/open_hyperlinks.h"

namespace pw {

void RegisterSharedTypes(TypeRegistry& registry) {
    registry.Add<Fade>();
    registry.Add<GAManager>();
    registry.Add<AudioManager>();
    registry.Add<ButtonSizing>();
    registry.Add<OpenHyperlinks>();
    registry.Add<IconPreview>();
    registry.Add<MusicButton>();
    registry.Add<HomeButton>();
    registry.Add<NextHint>();
    registry.Add<BubbleTail>();
}

}  // namespace pw
