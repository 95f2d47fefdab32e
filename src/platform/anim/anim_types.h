// The animation components that content may put on objects.
#pragma once

namespace pw {

class TypeRegistry;

// Adds AnimatedElement.
void RegisterAnimTypes(TypeRegistry& registry);

}  // namespace pw
