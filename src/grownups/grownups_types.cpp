/*
 * Adds the parental gate and the corner it opens to the given type registry.
 */
#include "grownups/grownups_types.h"

#include "grownups/grown_ups_corner.h"
#include "grownups/parental_gate.h"
#include "platform/core/type_registry.h"

namespace pw {

void RegisterGrownupsTypes(TypeRegistry& registry) {
    registry.Add<ParentalGate>();
    registry.Add<GrownUpsCorner>();
}

}  // namespace pw
