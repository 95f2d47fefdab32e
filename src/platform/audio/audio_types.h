// The audio component types that content can name.
#pragma once

namespace pw {

class TypeRegistry;

// Adds AudioSource.
void RegisterAudioTypes(TypeRegistry& registry);

}  // namespace pw
