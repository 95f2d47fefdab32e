/*
 * Puts the dictionary screen's behaviour and its row behaviour into the type registry it is
 * handed.
 */
#include "pictionary/pictionary_types.h"

#include "pictionary/pictionary_item.h"
#include "pictionary/pictionary_manager.h"
#include "platform/core/type_registry.h"

namespace pw {

void RegisterPictionaryTypes(TypeRegistry& registry) {
    registry.Add<PictionaryManager>();
    registry.Add<PictionaryItem>();
}

}  // namespace pw
