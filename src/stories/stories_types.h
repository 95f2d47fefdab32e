#pragma once

namespace pw {

class TypeRegistry;

// The story controllers, by class name, for the content pack.
void RegisterStoriesTypes(TypeRegistry& registry);

}  // namespace pw
