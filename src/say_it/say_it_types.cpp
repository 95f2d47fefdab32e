/*
 * Adds the setting's type to the registry it is given.
 */
#include "say_it/say_it_types.h"

#include "platform/core/type_registry.h"
#include "say_it/say_it_setting.h"

namespace pw {

void RegisterSayItTypes(TypeRegistry& registry) {
    registry.Add<SayItSetting>();
}

}  // namespace pw
