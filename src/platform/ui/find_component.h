// A component of a final engine type by its type name: the UI walks every element
// several times a frame, and comparing names is much cheaper there than dynamic_cast.
// Only for final classes, whose TypeName() is always their TYPE.
#pragma once

#include <type_traits>

#include "platform/core/game_object.h"

namespace pw {

template <class T>
T* FindComponent(const GameObject& object) {
    static_assert(std::is_final_v<T>, "a subclass would carry another type name");
    for (const auto& c : object.components())
        if (c->TypeName() == T::TYPE) return static_cast<T*>(c.get());
    return nullptr;
}

}  // namespace pw
