/*
 * Turns component fields into JSON and back, and finds and feeds the operations that are called by
 * name. A component's Describe() hands each field to a reader; the reader goes through
 * FieldTraits, whose FromJson writes the target only after every check has passed, so a failed
 * read leaves the old value. References travel as object paths and are resolved through the
 * FieldContext. Operation arguments pass through ConvertArg, which decides whether the value fits
 * before the operation runs.
 */
#include "platform/core/describe.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "platform/core/game_object.h"
#include "platform/core/template.h"

namespace pw {

// The default for a context without templates: a field that names one then fails to bind, while a
// null still clears it.
Template FieldContext::FindTemplate(std::string_view) {
    return {};
}

// LoadAsset casts this null back to a null of the asked type, so a context without assets reports
// each one as not found.
std::shared_ptr<const void> FieldContext::LoadAssetOfType(std::type_index, std::string_view) {
    return nullptr;
}

Json JsonNumber(float value) {
    // JSON has no infinity or NaN, so these are written as null.
    if (!std::isfinite(value)) return nullptr;
    // Whole values become JSON integers, so 3.0f shows as 3. The bound keeps the cast well inside
    // the range of long long.
    if (value == std::trunc(value) && std::fabs(value) < 1e15f)
        return static_cast<long long>(value);
    char buf[32];
    auto result = std::to_chars(buf, buf + sizeof buf, value);
    // Widening 0.8f directly would show the float's error as extra digits. Its shortest text,
    // "0.8", parsed as a double prints as 0.8 again. The string copy is needed because to_chars
    // writes no terminating zero.
    return std::strtod(std::string(buf, result.ptr).c_str(), nullptr);
}

Json JsonNumber(double value) {
    if (!std::isfinite(value)) return nullptr;
    if (value == std::trunc(value) && std::fabs(value) < 1e15) return static_cast<long long>(value);
    return value;
}

namespace {

std::string TypeOf(const Json& j) {
    return j.type_name();
}

// Shared by the vector, quaternion and colour fields. The order of `members` is the order of the
// array's elements, so it has to match the order ToJson writes.
template <class V>
Result<> ReadComponents(const Json& j, std::initializer_list<float V::*> members, V& v) {
    if (!j.is_array() || j.size() != members.size())
        return Fail("expected an array of " + std::to_string(members.size()) + " numbers");
    // Filled in place of `v`, so that [1, 2, "x"] fails at the third element without leaving the
    // first two behind.
    V read = v;
    std::size_t i = 0;
    for (auto member : members) {
        if (!j[i].is_number()) return Fail("expected an array of numbers");
        if (std::fabs(j[i].get<double>()) > std::numeric_limits<float>::max())
            return Fail("number out of range");
        read.*member = j[i++].get<float>();
    }
    v = read;
    return {};
}

}  // namespace

Result<> FieldTraits<bool>::FromJson(bool& v, const Json& j, FieldContext&) {
    if (!j.is_boolean()) return Fail("expected true or false, got " + TypeOf(j));
    v = j.get<bool>();
    return {};
}

Result<> FieldTraits<int32_t>::FromJson(int32_t& v, const Json& j, FieldContext&) {
    // Goes by how the number is written: 3 is accepted, 3.0 is a floating-point value and is
    // refused.
    if (!j.is_number_integer()) return Fail("expected an integer, got " + TypeOf(j));
    // Read unsigned values as unsigned: a huge one would wrap into range as long long.
    if (j.is_number_unsigned() &&
        j.get<unsigned long long>() >
            static_cast<unsigned long long>(std::numeric_limits<int32_t>::max()))
        return Fail("integer out of the 32-bit range");
    // Exact by now: an unsigned value has passed the check above, and a signed one fits long long.
    // What is left to catch is mainly a value below the 32-bit minimum.
    auto wide = j.get<long long>();
    if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max())
        return Fail("integer out of the 32-bit range");
    v = static_cast<int32_t>(wide);
    return {};
}

Result<> FieldTraits<float>::FromJson(float& v, const Json& j, FieldContext&) {
    if (!j.is_number()) return Fail("expected a number, got " + TypeOf(j));
    // Converting a double beyond float's range is undefined, so refuse it first.
    if (std::fabs(j.get<double>()) > std::numeric_limits<float>::max())
        return Fail("number out of range");
    v = j.get<float>();
    return {};
}

Result<> FieldTraits<double>::FromJson(double& v, const Json& j, FieldContext&) {
    if (!j.is_number()) return Fail("expected a number, got " + TypeOf(j));
    v = j.get<double>();
    return {};
}

Result<> FieldTraits<std::string>::FromJson(std::string& v, const Json& j, FieldContext&) {
    if (!j.is_string()) return Fail("expected a string, got " + TypeOf(j));
    v = j.get<std::string>();
    return {};
}

Json FieldTraits<Vector2>::ToJson(Vector2 v) {
    return Json::array({JsonNumber(v.x), JsonNumber(v.y)});
}
Result<> FieldTraits<Vector2>::FromJson(Vector2& v, const Json& j, FieldContext&) {
    return ReadComponents(j, {&Vector2::x, &Vector2::y}, v);
}

Json FieldTraits<Vector3>::ToJson(Vector3 v) {
    return Json::array({JsonNumber(v.x), JsonNumber(v.y), JsonNumber(v.z)});
}
Result<> FieldTraits<Vector3>::FromJson(Vector3& v, const Json& j, FieldContext&) {
    return ReadComponents(j, {&Vector3::x, &Vector3::y, &Vector3::z}, v);
}

Json FieldTraits<Quaternion>::ToJson(Quaternion v) {
    return Json::array({JsonNumber(v.x), JsonNumber(v.y), JsonNumber(v.z), JsonNumber(v.w)});
}
Result<> FieldTraits<Quaternion>::FromJson(Quaternion& v, const Json& j, FieldContext&) {
    return ReadComponents(j, {&Quaternion::x, &Quaternion::y, &Quaternion::z, &Quaternion::w}, v);
}

Json FieldTraits<Color>::ToJson(Color v) {
    return Json::array({JsonNumber(v.r), JsonNumber(v.g), JsonNumber(v.b), JsonNumber(v.a)});
}
Result<> FieldTraits<Color>::FromJson(Color& v, const Json& j, FieldContext&) {
    return ReadComponents(j, {&Color::r, &Color::g, &Color::b, &Color::a}, v);
}

Json FieldTraits<GameObject*>::ToJson(const GameObject* v) {
    if (!v) return nullptr;
    return v->Path();
}

Result<> FieldTraits<GameObject*>::FromJson(GameObject*& v, const Json& j, FieldContext& ctx) {
    // Null is a valid value that clears the reference; a path that finds nothing is an error
    // instead.
    if (j.is_null()) {
        v = nullptr;
        return {};
    }
    auto found = detail::FindRefObject(j, ctx);
    if (!found) return found.Error();
    v = found.Value();
    return {};
}

Json FieldTraits<Template>::ToJson(const Template& v) {
    if (!v) return nullptr;
    return v.name();
}

Result<> FieldTraits<Template>::FromJson(Template& v, const Json& j, FieldContext& ctx) {
    if (j.is_null()) {
        v = {};
        return {};
    }
    if (!j.is_string()) return Fail("expected a template name, got " + TypeOf(j));
    Template found = ctx.FindTemplate(j.get<std::string>());
    if (!found) return Fail("no template named \"" + j.get<std::string>() + "\"");
    v = std::move(found);
    return {};
}

namespace detail {

// Only the object's path is written, so two components on one object give the same text. Reading
// it back relies on the field's type to pick the component. A component on no object reads as
// null.
Json ComponentRefToJson(const Component* c) {
    if (!c || !c->gameObject()) return nullptr;
    return c->gameObject()->Path();
}

Result<GameObject*> FindRefObject(const Json& j, FieldContext& ctx) {
    if (!j.is_string()) return Fail("expected an object path, got " + TypeOf(j));
    const std::string path = j.get<std::string>();
    GameObject* found = ctx.FindObject(path);
    if (!found) return Fail("no object at \"" + path + "\"");
    return found;
}

// Takes the first match in the order of the object's components, so an earlier component of a
// derived type wins over a later one of the exact type when `matches` is IsA. A null object gives
// null, which lets GetComponent work on a component that is not attached.
Component* FindComponent(GameObject* object, bool (*matches)(const Component*)) {
    if (!object) return nullptr;
    for (const auto& c : object->components())
        if (matches(c.get())) return c.get();
    return nullptr;
}

// `object` must not be null; the reference reader calls this only after the path has been
// resolved.
std::string MissingComponent(const GameObject* object, std::string_view wanted) {
    return "object \"" + object->Path() + "\" has no " + std::string(wanted);
}

}  // namespace detail

std::string_view TakesName(Operation::Takes takes) {
    switch (takes) {
        case Operation::Takes::Nothing:
            return "no argument";
        case Operation::Takes::Int:
            return "an integer";
        case Operation::Takes::Float:
            return "a number";
        case Operation::Takes::Bool:
            return "a boolean (0 or 1)";
        case Operation::Takes::String:
            return "a string";
    }
    // Reached only by a value that is none of the enumerators.
    return "?";
}

// The overloads are strict about the type held: a float is refused here even when it is whole. An
// absent argument fits none of them.
Result<> ConvertArg(const OperationArg& a, int32_t& out) {
    if (auto* i = std::get_if<int32_t>(&a)) {
        out = *i;
        return {};
    }
    return Fail("takes an integer");
}

Result<> ConvertArg(const OperationArg& a, float& out) {
    if (auto* f = std::get_if<float>(&a)) {
        out = *f;
        return {};
    }
    // An integer is accepted for a float parameter, but beyond 2^24 it may be rounded: 16777217
    // arrives as 16777216.
    if (auto* i = std::get_if<int32_t>(&a)) {
        out = static_cast<float>(*i);
        return {};
    }
    return Fail("takes a number");
}

Result<> ConvertArg(const OperationArg& a, bool& out) {
    if (auto* b = std::get_if<bool>(&a)) {
        out = *b;
        return {};
    }
    // Only 0 and 1 stand for a boolean; 2 falls through to the failure rather than counting as
    // true.
    if (auto* i = std::get_if<int32_t>(&a); i && (*i == 0 || *i == 1)) {
        out = *i == 1;
        return {};
    }
    return Fail("takes a boolean (0 or 1)");
}

Result<> ConvertArg(const OperationArg& a, std::string& out) {
    if (auto* s = std::get_if<std::string>(&a)) {
        out = *s;
        return {};
    }
    return Fail("takes a string");
}

namespace {

// Overrides OnField alone. State fields arrive there too through the default OnState, and
// operations are skipped because WantsOperations stays false. The ordered JSON object keeps the
// order in which Describe lists the fields.
class ToJsonReader final : public Describer {
  public:
    Json out = Json::object();

  protected:
    void OnField(std::string_view name, FieldAccess& field) override {
        out[std::string(name)] = field.ToJson();
    }
};

class OperationFinder final : public Describer {
  public:
    explicit OperationFinder(std::string_view wanted) : _wanted(wanted) {}
    std::optional<Operation> found;

  protected:
    // Turns false after the first match, so the remaining Op calls in the table build no
    // callables.
    bool WantsOperations() const override { return !found; }
    void OnOperation(std::string_view name, Operation op) override {
        if (!found && name == _wanted) found = std::move(op);
    }

  private:
    // A view, not a copy: the caller's name has to outlive the finder, as it does within
    // FindOperation.
    std::string_view _wanted;
};

}  // namespace

Json FieldsToJson(Component& c) {
    ToJsonReader reader;
    c.Describe(reader);
    // The move is explicit because a member of a local is not moved from automatically on return.
    return std::move(reader.out);
}

// The returned operation holds the raw pointer that Describe passed to Op, so it must not be
// called once the component is gone. No value means that no operation has this name.
std::optional<Operation> FindOperation(Component& c, std::string_view name) {
    OperationFinder finder(name);
    c.Describe(finder);
    return std::move(finder.found);
}

}  // namespace pw
