// Field tables and operations.
//
// Every component declares, in its Describe(), its fields in their documented order and
// under their documented names, and its operations: the public ones and those it binds
// to buttons itself. A field is either content (`Field`: bound from the pack, checked by
// the checker) or the behaviour's own state (`State`: private fields and statics, shown
// by `dump` but refused by the binder, so a scene file cannot write `_starCount`).
// One table serves three readers:
//   - the content pack loader binds fields from JSON by name (FromJson),
//   - template instantiation points references into the copy (Remap),
//   - scripts and tests read the state as JSON (`dump`, ToJson), and call operations
//     by name as a content button would.
// Each reader is a Describer that overrides the hooks it needs. A field's type decides,
// through FieldTraits<T>, how it reads and writes; facilities outside core (clips,
// pictures) add traits for their own types next to those types.
#pragma once

#include <any>

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <variant>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/result.h"

namespace pw {

using Json = nlohmann::ordered_json;

class Component;
class GameObject;
class Template;

// What a field needs from the loader to read its value from content.
class FieldContext {
  public:
    virtual ~FieldContext() = default;
    // An object by its path in content; nullptr when the path names nothing.
    virtual GameObject* FindObject(std::string_view path) = 0;
    // A stored template by name; empty when there is none.
    virtual Template FindTemplate(std::string_view name);
    // A loaded asset of type T by resource path (LoadAsset<AudioClip>("sounds/click"); a
    // data asset by name, as a DataAsset), nullptr when there is none.
    template <class T>
    std::shared_ptr<const T> LoadAsset(std::string_view path) {
        return std::static_pointer_cast<const T>(LoadAssetOfType(typeid(T), path));
    }

  protected:
    // An asset of exactly `type` at `path`, or nullptr: LoadAsset casts it back.
    virtual std::shared_ptr<const void> LoadAssetOfType(std::type_index type,
                                                        std::string_view path);
};

// Maps references from a template's objects to their copies.
class Remapper {
  public:
    virtual ~Remapper() = default;
    virtual GameObject* Map(GameObject* original) const = 0;
    virtual Component* Map(Component* original) const = 0;
};

// A number as JSON in its shortest exact decimal form (0.8f prints as 0.8).
Json JsonNumber(float value);
Json JsonNumber(double value);

// How one type of field reads and writes. FromJson fails with what is wrong (the
// problem alone: the loader adds the place) and leaves the value unchanged then.
template <class T>
struct FieldTraits;

template <>
struct FieldTraits<bool> {
    static Json ToJson(bool v) { return v; }
    static Result<> FromJson(bool& v, const Json& j, FieldContext&);
};
template <>
struct FieldTraits<int32_t> {
    static Json ToJson(int32_t v) { return v; }
    static Result<> FromJson(int32_t& v, const Json& j, FieldContext&);
};
template <>
struct FieldTraits<float> {
    static Json ToJson(float v) { return JsonNumber(v); }
    static Result<> FromJson(float& v, const Json& j, FieldContext&);
};
template <>
struct FieldTraits<double> {
    static Json ToJson(double v) { return JsonNumber(v); }
    static Result<> FromJson(double& v, const Json& j, FieldContext&);
};
template <>
struct FieldTraits<std::string> {
    static Json ToJson(const std::string& v) { return v; }
    static Result<> FromJson(std::string& v, const Json& j, FieldContext&);
};
template <>
struct FieldTraits<Vector2> {
    static Json ToJson(Vector2 v);
    static Result<> FromJson(Vector2& v, const Json& j, FieldContext&);
};
template <>
struct FieldTraits<Vector3> {
    static Json ToJson(Vector3 v);
    static Result<> FromJson(Vector3& v, const Json& j, FieldContext&);
};
template <>
struct FieldTraits<Quaternion> {
    static Json ToJson(Quaternion v);
    static Result<> FromJson(Quaternion& v, const Json& j, FieldContext&);
};
template <>
struct FieldTraits<Color> {
    static Json ToJson(Color v);
    static Result<> FromJson(Color& v, const Json& j, FieldContext&);
};
template <>
struct FieldTraits<GameObject*> {
    static Json ToJson(const GameObject* v);
    static Result<> FromJson(GameObject*& v, const Json& j, FieldContext& ctx);
    static void Remap(GameObject*& v, const Remapper& m) { v = m.Map(v); }
};
template <>
struct FieldTraits<Template> {
    static Json ToJson(const Template& v);
    static Result<> FromJson(Template& v, const Json& j, FieldContext& ctx);
};

namespace detail {
Json ComponentRefToJson(const Component* c);
// Finds the object named by `j` (a path) for a component reference.
Result<GameObject*> FindRefObject(const Json& j, FieldContext& ctx);
std::string MissingComponent(const GameObject* object, std::string_view wanted);
}  // namespace detail

// A reference to a component, written in content as the path of its object; the
// object must carry a component of the field's type.
template <class T>
requires std::derived_from<T, Component>
struct FieldTraits<T*> {
    static Json ToJson(const T* v) { return detail::ComponentRefToJson(v); }
    static Result<> FromJson(T*& v, const Json& j, FieldContext& ctx);
    static void Remap(T*& v, const Remapper& m) {
        if (v) v = static_cast<T*>(m.Map(static_cast<Component*>(v)));
    }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static Json ToJson(const std::vector<T>& v) {
        Json out = Json::array();
        for (const auto& e : v)
            out.push_back(FieldTraits<T>::ToJson(e));
        return out;
    }
    static Result<> FromJson(std::vector<T>& v, const Json& j, FieldContext& ctx) {
        if (!j.is_array()) return Fail("expected an array");
        std::vector<T> read(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            if (auto element = FieldTraits<T>::FromJson(read[i], j[i], ctx); !element)
                return Fail("[" + std::to_string(i) + "]: " + element.Error().problem);
        }
        v = std::move(read);
        return {};
    }
    static void Remap(std::vector<T>& v, const Remapper& m) {
        if constexpr (requires(T & e) { FieldTraits<T>::Remap(e, m); }) {
            for (auto& e : v)
                FieldTraits<T>::Remap(e, m);
        }
    }
};

// Type-erased access to one field, handed to a Describer.
class FieldAccess {
  public:
    virtual ~FieldAccess() = default;
    virtual Json ToJson() const = 0;
    virtual Result<> FromJson(const Json& j, FieldContext& ctx) = 0;
    virtual void Remap(const Remapper& m) = 0;
    // The value, copied; and setting it from such a copy (of a field of the same type).
    virtual std::any Value() const = 0;
    virtual void SetValue(const std::any& value) = 0;
};

template <class T>
class TypedFieldAccess final : public FieldAccess {
  public:
    explicit TypedFieldAccess(T& value) : _value(value) {}
    Json ToJson() const override { return FieldTraits<T>::ToJson(_value); }
    Result<> FromJson(const Json& j, FieldContext& ctx) override {
        return FieldTraits<T>::FromJson(_value, j, ctx);
    }
    void Remap(const Remapper& m) override {
        if constexpr (requires(T & v) { FieldTraits<T>::Remap(v, m); })
            FieldTraits<T>::Remap(_value, m);
    }
    // A value that cannot be copied (a per-runtime slot) gives nothing and takes nothing.
    std::any Value() const override {
        if constexpr (std::is_copy_constructible_v<T>)
            return _value;
        else
            return {};
    }
    void SetValue(const std::any& value) override {
        if constexpr (std::is_copy_assignable_v<T>)
            if (value.has_value()) _value = std::any_cast<const T&>(value);
    }

  private:
    T& _value;
};

// The argument of an operation called by name.
using OperationArg = std::variant<std::monostate, int32_t, float, bool, std::string>;

// An operation as a reader sees it: what argument it takes, and how to call it.
struct Operation {
    enum class Takes { Nothing, Int, Float, Bool, String };
    Takes takes = Takes::Nothing;
    // Calls the operation, or fails saying why `arg` does not fit. An int fits a float or
    // a bool (0 or 1) parameter.
    std::function<Result<>(const OperationArg& arg)> call;
};

std::string_view TakesName(Operation::Takes takes);

class Describer {
  public:
    virtual ~Describer() = default;

    template <class T>
    void Field(std::string_view name, T& value) {
        TypedFieldAccess<T> access(value);
        OnField(name, access);
    }
    template <class T>
    void State(std::string_view name, T& value) {
        TypedFieldAccess<T> access(value);
        OnState(name, access);
    }

    template <class C>
    void Op(std::string_view name, C* self, void (C::*fn)()) {
        if (WantsOperations())
            OnOperation(name, {Operation::Takes::Nothing, [self, fn](const OperationArg& a) {
                                   if (!std::holds_alternative<std::monostate>(a))
                                       return Result<>(Fail("takes no argument"));
                                   (self->*fn)();
                                   return Result<>();
                               }});
    }
    // A query called by name, as a content control calls it: the answer goes nowhere.
    template <class C>
    void Op(std::string_view name, C* self, bool (C::*fn)() const) {
        if (WantsOperations())
            OnOperation(name, {Operation::Takes::Nothing, [self, fn](const OperationArg& a) {
                                   if (!std::holds_alternative<std::monostate>(a))
                                       return Result<>(Fail("takes no argument"));
                                   (void)(self->*fn)();
                                   return Result<>();
                               }});
    }
    template <class C>
    void Op(std::string_view name, C* self, void (C::*fn)(int32_t)) {
        Typed<int32_t>(name, Operation::Takes::Int, [self, fn](int32_t v) { (self->*fn)(v); });
    }
    template <class C>
    void Op(std::string_view name, C* self, void (C::*fn)(float)) {
        Typed<float>(name, Operation::Takes::Float, [self, fn](float v) { (self->*fn)(v); });
    }
    template <class C>
    void Op(std::string_view name, C* self, void (C::*fn)(bool)) {
        Typed<bool>(name, Operation::Takes::Bool, [self, fn](bool v) { (self->*fn)(v); });
    }
    template <class C>
    void Op(std::string_view name, C* self, void (C::*fn)(const std::string&)) {
        Typed<std::string>(name, Operation::Takes::String,
                           [self, fn](const std::string& v) { (self->*fn)(v); });
    }

  protected:
    virtual void OnField(std::string_view name, FieldAccess& field) {
        (void)name;
        (void)field;
    }
    // Readers that treat state like any field (dump, template copies) need not override.
    virtual void OnState(std::string_view name, FieldAccess& field) { OnField(name, field); }
    virtual bool WantsOperations() const { return false; }
    virtual void OnOperation(std::string_view name, Operation op) {
        (void)name;
        (void)op;
    }

  private:
    template <class V, class F>
    void Typed(std::string_view name, Operation::Takes takes, F fn);
};

// Converts an operation argument to the parameter type, or says why it does not fit.
Result<> ConvertArg(const OperationArg& a, int32_t& out);
Result<> ConvertArg(const OperationArg& a, float& out);
Result<> ConvertArg(const OperationArg& a, bool& out);
Result<> ConvertArg(const OperationArg& a, std::string& out);

template <class V, class F>
void Describer::Typed(std::string_view name, Operation::Takes takes, F fn) {
    if (!WantsOperations()) return;
    OnOperation(name, {takes, [fn](const OperationArg& a) {
                           V v{};
                           Result<> converted = ConvertArg(a, v);
                           if (converted) fn(v);
                           return converted;
                       }});
}

// Readers used across the engine.

// All fields as one JSON object, in table order.
Json FieldsToJson(Component& c);
// The operation `name` of `c`, if it has one.
std::optional<Operation> FindOperation(Component& c, std::string_view name);

namespace detail {
// The first component of `object` that `matches`. Out of line, so that this header need
// not know GameObject; a template defined elsewhere would be left unresolved in
// translation units that never include it.
Component* FindComponent(GameObject* object, bool (*matches)(const Component*));
template <class T>
bool IsA(const Component* c) {
    return dynamic_cast<const T*>(c) != nullptr;
}
template <class T>
std::string_view TypeNameOf() {
    if constexpr (requires { T::TYPE; }) {
        return T::TYPE;
    } else {
        return "component";
    }
}
}  // namespace detail

template <class T>
requires std::derived_from<T, Component> Result<> FieldTraits<T*>::FromJson(T*& v, const Json& j,
                                                                            FieldContext& ctx) {
    if (j.is_null()) {
        v = nullptr;
        return {};
    }
    auto ref = detail::FindRefObject(j, ctx);
    if (!ref) return ref.Error();
    GameObject* object = ref.Value();
    T* found = dynamic_cast<T*>(detail::FindComponent(object, &detail::IsA<T>));
    if (!found) return Fail(detail::MissingComponent(object, detail::TypeNameOf<T>()));
    v = found;
    return {};
}

}  // namespace pw
