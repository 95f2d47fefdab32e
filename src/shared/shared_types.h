// The shared pieces' component types, for the content pack loader and the content checker.
#pragma once

namespace pw {

class TypeRegistry;

void RegisterSharedTypes(TypeRegistry& registry);

}  // namespace pw
