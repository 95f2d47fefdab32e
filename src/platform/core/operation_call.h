// A call of an operation by name, as content wires a button to a behaviour:
//
//   {"target": "/Main", "component": "LoadingManager", "op": "OnClickStart"}
//   {"target": "/Main", "op": "SearchAndSayTheWord", "arg": 2}
//
// `target` is the path of an object; `component` names the type on it whose operation
// is meant, and may be left out to mean the first component that has `op`; `arg` is an
// integer, a number, a boolean or a string, and is left out for an operation that takes
// nothing. Binding checks that the component and operation exist and that the argument
// fits, so a broken wire is a content problem, never a silent dead button. A call inside
// a template points at the copy's component after instantiation.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/describe.h"

namespace pw {

struct OperationCall {
    Component* target = nullptr;
    std::string operation;
    OperationArg arg;

    explicit operator bool() const { return target != nullptr; }
    // Makes the call; returns why it could not be made, empty when it was.
    std::string Invoke() const;
};

// Whether `arg` fits an operation that takes `takes` (the rule of ConvertArg); returns
// why not, empty when it does.
std::string CheckArg(Operation::Takes takes, const OperationArg& arg);

template <>
struct FieldTraits<OperationCall> {
    static Json ToJson(const OperationCall& v);
    static std::string FromJson(OperationCall& v, const Json& j, FieldContext& ctx);
    static void Remap(OperationCall& v, const Remapper& m) {
        if (v.target) v.target = m.Map(v.target);
    }
};

}  // namespace pw
