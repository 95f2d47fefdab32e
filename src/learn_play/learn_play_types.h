// The Learn & Play component types that content can name.
#pragma once

namespace pw {

class TypeRegistry;

// Adds LearnAndPlayManager and OptionScripts.
void RegisterLearnPlayTypes(TypeRegistry& registry);

}  // namespace pw
