/*
 * Registers the collider, mesh renderer and model animation components with the registry it is
 * given, so that content can name them.
 */
#include "platform/space/space_types.h"

#include "platform/core/type_registry.h"
#include "platform/space/collider.h"
#include "platform/space/mesh_renderer.h"
#include "platform/space/model_animation.h"

namespace pw {

void RegisterSpaceTypes(TypeRegistry& registry) {
    registry.Add<BoxCollider>();
    registry.Add<SphereCollider>();
    registry.Add<MeshRenderer>();
    registry.Add<ModelAnimation>();
}

}  // namespace pw
