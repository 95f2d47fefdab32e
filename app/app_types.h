// Every component and data asset type that content can name: the engine's and each
// subsystem's. The app and the content checker register the same set, so that a pack
// the checker passes is a pack the app reads whole.
#pragma once

namespace pw {

class TypeRegistry;

void RegisterAllTypes(TypeRegistry& registry);

}  // namespace pw
