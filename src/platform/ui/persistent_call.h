// A call that content wires to a button or a toggle: an operation, by name, of a
// component of a scene object, with at most one fixed argument. Written in content as
//   {"target": "/Canvas/Panel", "component": "LoadingManager",
//    "operation": "OnClickStart", "argument": 3}
// where "argument" is optional (a number, a boolean or a string). Loading checks that
// the object exists and carries a component of that class with that operation taking
// that kind of argument, and names what is wrong otherwise.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/describe.h"

namespace pw {

struct PersistentCall {
    GameObject* target = nullptr;
    std::string component;
    std::string operation;
    OperationArg argument;

    void SetTarget(GameObject* object);
    // Makes the call, with `dynamic` in place of a missing argument when the operation
    // takes a boolean (a toggle passes its new value), or says why it could not; a target
    // that is gone is a failure.
    Result<> Invoke(const OperationArg& dynamic = {}) const;

  private:
    std::weak_ptr<const void> _targetLife;
    friend struct FieldTraits<PersistentCall>;
};

template <>
struct FieldTraits<PersistentCall> {
    static Json ToJson(const PersistentCall& v);
    static Result<> FromJson(PersistentCall& v, const Json& j, FieldContext& ctx);
    static void Remap(PersistentCall& v, const Remapper& m) { v.SetTarget(m.Map(v.target)); }
};

// Makes every call in order; failures go to the runtime's error report.
void InvokeAll(const std::vector<PersistentCall>& calls, std::string_view owner,
               const OperationArg& dynamic = {});

}  // namespace pw
