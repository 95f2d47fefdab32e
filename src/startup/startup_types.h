// The start-up and main-menu component types, for the content pack loader and the
// content checker.
#pragma once

namespace pw {

class TypeRegistry;

void RegisterStartupTypes(TypeRegistry& registry);

}  // namespace pw
