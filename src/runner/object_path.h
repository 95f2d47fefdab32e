// Scene objects named the way scripts name them:
//   /Root/Child/Grandchild      by names from the scene's roots (surviving objects too)
//   CLASS.field                 the object a field of the first live behaviour of CLASS
//   CLASS.field[i]              refers to (an object or a component: its object), or
//                               element i of an array field
// either followed by steps `/childName` (the first child of that name) or `/#k` (the
// k-th child, from 0).
#pragma once

#include <string>
#include <string_view>

namespace pw {

class GameObject;
class Runtime;

struct ObjectPathResult {
    GameObject* object = nullptr;
    std::string error;  // why nothing was found; empty when `object` is set
};

ObjectPathResult ResolveObjectPath(Runtime& runtime, std::string_view path);

}  // namespace pw
