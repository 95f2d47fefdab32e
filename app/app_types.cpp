#include "app_types.h"

#include "learn_play/learn_play_types.h"
#include "listen_practise/listen_practise_types.h"
#include "pictionary/pictionary_types.h"
#include "platform/anim/anim_types.h"
#include "platform/audio/audio_types.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_types.h"
#include "shell/shell_types.h"
#include "startup/startup_types.h"

namespace pw {

void RegisterAllTypes(TypeRegistry& registry) {
    // The engine's types.
    RegisterUiTypes(registry);
    RegisterAnimTypes(registry);
    RegisterAudioTypes(registry);
    // The app's behaviours, one subsystem at a time.
    RegisterShellTypes(registry);
    RegisterStartupTypes(registry);
    RegisterLearnPlayTypes(registry);
    RegisterPictionaryTypes(registry);
    RegisterListenPractiseTypes(registry);
}

}  // namespace pw
