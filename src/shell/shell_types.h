// The app shell's component types, for the content pack loader and the content checker.
#pragma once

namespace pw {

class TypeRegistry;

void RegisterShellTypes(TypeRegistry& registry);

}  // namespace pw
