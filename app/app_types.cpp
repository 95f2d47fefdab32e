#include "app_types.h"

#include "platform/audio/audio_types.h"
#include "platform/core/type_registry.h"
#include "platform/ui/ui_types.h"

namespace pw {

void RegisterAllTypes(TypeRegistry& registry) {
    RegisterUiTypes(registry);
    RegisterAudioTypes(registry);
}

}  // namespace pw
