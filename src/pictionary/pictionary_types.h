// The picture dictionary's component types that content can name.
#pragma once

namespace pw {

class TypeRegistry;

// Adds PictionaryManager and PictionaryItem.
void RegisterPictionaryTypes(TypeRegistry& registry);

}  // namespace pw
