/*
 * Enters the animated UI element into the type registry it is handed.
 */
#include "platform/anim/anim_types.h"

#include "platform/anim/animated_element.h"
#include "platform/core/type_registry.h"

namespace pw {

void RegisterAnimTypes(TypeRegistry& registry) {
    registry.Add<AnimatedElement>();
}

}  // namespace pw
