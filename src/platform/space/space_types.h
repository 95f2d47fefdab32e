// The 3D services' component types that content can name.
#pragma once

namespace pw {

class TypeRegistry;

// Adds BoxCollider, SphereCollider, MeshRenderer and ModelAnimation (Camera is a UI
// type too, and registered there).
void RegisterSpaceTypes(TypeRegistry& registry);

}  // namespace pw
