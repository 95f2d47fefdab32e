/*
 * Enters the quiz manager and its answer option in the type registry the caller passes in.
 */
#include "learn_play/learn_play_types.h"

#include "learn_play/learn_and_play_manager.h"
#include "learn_play/option_scripts.h"
#include "platform/core/type_registry.h"

namespace pw {

void RegisterLearnPlayTypes(TypeRegistry& registry) {
    registry.Add<LearnAndPlayManager>();
    registry.Add<OptionScripts>();
}

}  // namespace pw
