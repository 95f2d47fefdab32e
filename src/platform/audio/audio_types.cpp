/*
 * Registers the audio source type so that content can name it.
 */
#include "platform/audio/audio_types.h"

#include "platform/audio/audio_source.h"
#include "platform/core/type_registry.h"

namespace pw {

void RegisterAudioTypes(TypeRegistry& registry) {
    registry.Add<AudioSource>();
}

}  // namespace pw
