// The grown-ups' corner's types for the content pack.
#pragma once

namespace pw {

class TypeRegistry;

void RegisterGrownupsTypes(TypeRegistry& registry);

}  // namespace pw
