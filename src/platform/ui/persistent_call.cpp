/*
 * Resolves calls wired in content, from JSON to the running operation. Loading looks up the
 * object, component and operation and checks the argument, but keeps only the object pointer and
 * the names. Invoke() therefore looks the component and the operation up again each time, and
 * InvokeAll() runs a list and reports each failure without stopping.
 */
#include "platform/ui/persistent_call.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace pw {

namespace {

// Returns the first component whose type name matches exactly; a component with a different type
// name is passed over even if it derives from that type.
Component* FindComponent(GameObject* object, std::string_view type) {
    for (const auto& c : object->components())
        if (c->TypeName() == type) return c.get();
    return nullptr;
}

bool ArgFits(Operation::Takes takes, const OperationArg& a) {
    using T = Operation::Takes;
    switch (takes) {
        case T::Nothing:
            return std::holds_alternative<std::monostate>(a);
        case T::Int:
            return std::holds_alternative<int32_t>(a);
        // A whole number in content, such as 3, is read as an integer, so a float operation has to
        // accept both.
        case T::Float:
            return std::holds_alternative<float>(a) || std::holds_alternative<int32_t>(a);
        // A toggle passes its value to a boolean operation written without an argument.
        case T::Bool:
            return std::holds_alternative<std::monostate>(a) || std::holds_alternative<bool>(a) ||
                   std::holds_alternative<int32_t>(a);
        case T::String:
            return std::holds_alternative<std::string>(a);
    }
    return false;
}

}  // namespace

void PersistentCall::SetTarget(GameObject* object) {
    target = object;
    // The weak pointer tells whether the object still exists, which the raw pointer cannot. A null
    // object leaves it empty, and an empty weak pointer counts as expired.
    _targetLife = object ? object->lifetime() : std::weak_ptr<const void>();
}

Result<> PersistentCall::Invoke(const OperationArg& dynamic) const {
    // The lifetime is checked before `target` is dereferenced, since the pointer may outlive its
    // object; for the same reason the message does not use the object's path.
    if (!target || _targetLife.expired()) return Fail("the target of " + operation + " is gone");
    Component* c = FindComponent(target, component);
    if (!c) return Fail(target->Path() + " has no " + component);
    auto op = FindOperation(*c, operation);
    if (!op) return Fail(component + " has no operation " + operation);
    // The caller's value is used only when no argument was stored and the operation takes a
    // boolean. A toggle turned on thus passes true to such a call, but a stored false stays false.
    const OperationArg& arg =
        std::holds_alternative<std::monostate>(argument) && op->takes == Operation::Takes::Bool
            ? dynamic
            : argument;
    Result<> called = op->call(arg);
    if (!called) return Fail(component + "." + operation + " " + called.Error().problem);
    return {};
}

void InvokeAll(const std::vector<PersistentCall>& calls, std::string_view owner,
               const OperationArg& dynamic) {
    // Copied first: a call may change the list it came from (a scene load, a rebind).
    std::vector<PersistentCall> copy = calls;
    // Each call has its own try block, so one that fails or throws a std::exception does not keep
    // the later ones from running.
    for (const PersistentCall& call : copy) {
        std::string err;
        try {
            if (auto called = call.Invoke(dynamic); !called) err = called.Error().problem;
        } catch (const std::exception& e) {
            err = call.component + "." + call.operation + " threw: " + e.what();
        }
        if (!err.empty())
            if (Runtime* rt = Runtime::Current()) rt->ReportError(std::string(owner) + ": " + err);
    }
}

Json FieldTraits<PersistentCall>::ToJson(const PersistentCall& v) {
    Json j = Json::object();
    j["target"] = v.target ? Json(v.target->Path()) : Json(nullptr);
    j["component"] = v.component;
    j["operation"] = v.operation;
    // A missing argument writes no key at all, which FromJson() reads back as no argument.
    std::visit(
        [&](const auto& a) {
            using A = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<A, float>)
                j["argument"] = JsonNumber(a);
            else if constexpr (!std::is_same_v<A, std::monostate>)
                j["argument"] = a;
        },
        v.argument);
    return j;
}

Result<> FieldTraits<PersistentCall>::FromJson(PersistentCall& v, const Json& j,
                                               FieldContext& ctx) {
    if (!j.is_object()) return Fail("expected a call: {\"target\", \"component\", \"operation\"}");
    for (const char* key : {"target", "component", "operation"})
        if (!j.contains(key) || !j[key].is_string())
            return Fail(std::string("a call needs \"") + key + "\" as a string");
    // Everything is read into a local first, so `v` is unchanged when any check below fails.
    PersistentCall read;
    read.component = j["component"].get<std::string>();
    read.operation = j["operation"].get<std::string>();
    if (j.contains("argument")) {
        const Json& a = j["argument"];
        // The order matters: is_number() is also true for integers, so they must be tested first
        // to be stored as int32_t. An explicit null matches no branch and is refused, unlike an
        // absent key.
        if (a.is_boolean()) {
            read.argument = a.get<bool>();
        } else if (a.is_number_integer()) {
            read.argument = a.get<int32_t>();
        } else if (a.is_number()) {
            read.argument = a.get<float>();
        } else if (a.is_string()) {
            read.argument = a.get<std::string>();
        } else {
            return Fail("a call's \"argument\" is a number, a boolean or a string");
        }
    }
    const std::string path = j["target"].get<std::string>();
    GameObject* object = ctx.FindObject(path);
    if (!object) return Fail("no object at \"" + path + "\" for the call of " + read.operation);
    Component* c = FindComponent(object, read.component);
    if (!c) return Fail("\"" + path + "\" has no " + read.component);
    auto op = FindOperation(*c, read.operation);
    if (!op) return Fail(read.component + " has no operation " + read.operation);
    // Checked here so that a wrong argument is reported at load, with the operation's name, and
    // not at the first click.
    if (!ArgFits(op->takes, read.argument))
        return Fail(read.component + "." + read.operation + " takes " +
                    std::string(TakesName(op->takes)));
    // Goes through SetTarget() because Invoke() refuses a target whose lifetime was not recorded.
    read.SetTarget(object);
    v = std::move(read);
    return {};
}

}  // namespace pw
