/*
 * Fills a type registry by passing it to the list the build writes.
 */
#include "app_types.h"

#include "registered_types.h"

namespace pw {

void RegisterAllTypes(TypeRegistry& registry) {
    RegisterEachTypeSet(registry);
}

}  // namespace pw
