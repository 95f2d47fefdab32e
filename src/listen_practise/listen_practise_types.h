// Registers the Listen & Practise behaviours and records with the content loader.
#pragma once

namespace pw {

class TypeRegistry;

void RegisterListenPractiseTypes(TypeRegistry& registry);

}  // namespace pw
