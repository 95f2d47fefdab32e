// Every component and data asset type that content can name: the engine's and each
// subsystem's. The app and the content checker register the same set, so that a pack
// the checker passes is a pack the app reads whole. The list is written by the build from
// every source folder that holds a LEAF_types.h, so a new subsystem needs no edit here.
#pragma once

namespace pw {

class TypeRegistry;

void RegisterAllTypes(TypeRegistry& registry);

}  // namespace pw
