// The say_it folder's content types.
#pragma once

namespace pw {

class TypeRegistry;
void RegisterSayItTypes(TypeRegistry& registry);

}  // namespace pw
