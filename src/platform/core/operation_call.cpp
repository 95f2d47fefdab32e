/*
 * Reads a wired call from JSON, checks it, writes it back and carries it out. Reading finds the
 * object, picks a component on it and lets CheckArg judge the argument before the call is stored.
 * Invoke later finds the operation again by name on the stored target. Failures travel as text,
 * with an empty string for success.
 */
#include "platform/core/operation_call.h"

#include <limits>

#include "platform/core/game_object.h"

namespace pw {

// The stored argument is handed over without CheckArg. FromJson has made that test for calls it
// read; a call filled in by hand has not been through it.
std::string OperationCall::Invoke() const {
    if (!target) return "calls nothing";
    auto op = FindOperation(*target, operation);
    if (!op) return std::string(target->TypeName()) + " has no operation " + operation;
    return op->call(arg);
}

std::string CheckArg(Operation::Takes takes, const OperationArg& arg) {
    using Takes = Operation::Takes;
    const bool fits = [&] {
        switch (takes) {
            case Takes::Nothing:
                return std::holds_alternative<std::monostate>(arg);
            case Takes::Int:
                return std::holds_alternative<int32_t>(arg);
            case Takes::Float:
                // An integer fits too, so content may write 2 where 2.0 is meant.
                return std::holds_alternative<float>(arg) || std::holds_alternative<int32_t>(arg);
            case Takes::Bool: {
                if (std::holds_alternative<bool>(arg)) return true;
                auto* i = std::get_if<int32_t>(&arg);
                // Of the integers only 0 and 1 pass for a boolean; 2 is refused.
                return i && (*i == 0 || *i == 1);
            }
            case Takes::String:
                return std::holds_alternative<std::string>(arg);
        }
        return false;
    }();
    if (fits) return {};
    return "takes " + std::string(TakesName(takes));
}

namespace {

Json ArgToJson(const OperationArg& arg) {
    if (auto* i = std::get_if<int32_t>(&arg)) return *i;
    if (auto* f = std::get_if<float>(&arg)) return JsonNumber(*f);
    if (auto* b = std::get_if<bool>(&arg)) return *b;
    if (auto* s = std::get_if<std::string>(&arg)) return *s;
    return nullptr;
}

std::string ArgFromJson(const Json& j, OperationArg& out) {
    if (j.is_null()) {
        out = std::monostate{};
    } else if (j.is_boolean()) {
        out = j.get<bool>();
    } else if (j.is_number_integer()) {
        // An unsigned value too large for a signed one reads as out of range, not wrapped.
        if (j.is_number_unsigned() &&
            j.get<unsigned long long>() >
                static_cast<unsigned long long>(std::numeric_limits<int32_t>::max()))
            return "\"arg\": integer out of the 32-bit range";
        // Negative integers are not held as unsigned, so they skip the test above and are bounded
        // here: 3000000000 is refused there, -3000000000 by the next test.
        auto wide = j.get<long long>();
        if (wide < std::numeric_limits<int32_t>::min() ||
            wide > std::numeric_limits<int32_t>::max())
            return "\"arg\": integer out of the 32-bit range";
        out = static_cast<int32_t>(wide);
    } else if (j.is_number()) {
        double d = j.get<double>();
        // Tested before the cast, because converting a double beyond float's range is undefined.
        // 1e39 is refused, and the negated form also refuses a NaN, for which both comparisons are
        // false.
        if (!(d >= -std::numeric_limits<float>::max() && d <= std::numeric_limits<float>::max()))
            return "\"arg\": number out of range";
        out = static_cast<float>(d);
    } else if (j.is_string()) {
        out = j.get<std::string>();
    } else {
        return "\"arg\" must be an integer, a number, a boolean or a string";
    }
    return {};
}

}  // namespace

Json FieldTraits<OperationCall>::ToJson(const OperationCall& v) {
    if (!v.target) return nullptr;
    Json out = Json::object();
    out["target"] = v.target->gameObject() ? Json(v.target->gameObject()->Path()) : Json(nullptr);
    // Written even if the content left it out, so reading back considers only components of this
    // type.
    out["component"] = std::string(v.target->TypeName());
    out["op"] = v.operation;
    if (!std::holds_alternative<std::monostate>(v.arg)) out["arg"] = ArgToJson(v.arg);
    return out;
}

// `v` is assigned only on the two successful paths, so a failed read leaves the old call as it
// was.
std::string FieldTraits<OperationCall>::FromJson(OperationCall& v, const Json& j,
                                                 FieldContext& ctx) {
    if (j.is_null()) {
        v = {};
        return {};
    }
    if (!j.is_object())
        return "expected a call {\"target\", \"op\"}, got " + std::string(j.type_name());
    for (const auto& [key, value] : j.items())
        if (key != "target" && key != "component" && key != "op" && key != "arg")
            return "unknown key \"" + key + "\" in a call";
    auto op = j.find("op");
    if (op == j.end() || !op->is_string()) return "a call needs \"op\", an operation name";
    const std::string opName = op->get<std::string>();
    std::string componentType;
    if (auto c = j.find("component"); c != j.end()) {
        if (!c->is_string()) return "\"component\" must be a type name";
        // An empty name here counts as no name at all, since the search below tests for emptiness.
        componentType = c->get<std::string>();
    }
    OperationArg arg;
    if (auto a = j.find("arg"); a != j.end())
        if (std::string err = ArgFromJson(*a, arg); !err.empty()) return err;

    auto target = j.find("target");
    if (target == j.end()) return "a call needs \"target\", an object path";
    GameObject* object = nullptr;
    // An empty error has to mean that `object` is set, because the loop uses it without a test.
    if (std::string err = detail::FindRefObject(*target, ctx, object); !err.empty()) return err;

    for (const auto& component : object->components()) {
        if (!componentType.empty() && component->TypeName() != componentType) continue;
        auto found = FindOperation(*component, opName);
        if (!found) {
            if (componentType.empty()) continue;
            return componentType + " has no operation " + opName;
        }
        // The first component with the operation decides. If its operation refuses the argument,
        // the read fails, even when a later component has one of the same name that would fit.
        if (std::string err = CheckArg(found->takes, arg); !err.empty()) return opName + " " + err;
        v = {component.get(), opName, std::move(arg)};
        return {};
    }
    if (!componentType.empty()) return detail::MissingComponent(object, componentType);
    return "object \"" + object->Path() + "\" has no component with an operation " + opName;
}

}  // namespace pw
