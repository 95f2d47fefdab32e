// A pointer that a behaviour caches to another component (OptionScripts keeps the quiz
// manager's), which reads as null once that component's object has gone, whichever of
// the two goes first. In a field table it reads and shows like a plain pointer.
#pragma once

#include <memory>

#include "platform/core/component.h"
#include "platform/core/describe.h"

namespace pw {

template <class T>
class Ref {
  public:
    Ref() = default;
    Ref(T* component)  // NOLINT: converts, as a plain pointer would
        : _ptr(component), _life(component ? component->lifetime() : std::weak_ptr<const void>()) {}

    T* get() const { return _life.expired() ? nullptr : _ptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }

  private:
    T* _ptr = nullptr;
    std::weak_ptr<const void> _life;
};

template <class T>
struct FieldTraits<Ref<T>> {
    static Json ToJson(const Ref<T>& v) { return FieldTraits<T*>::ToJson(v.get()); }
    static Result<> FromJson(Ref<T>& v, const Json& j, FieldContext& ctx) {
        T* read = v.get();
        Result<> bound = FieldTraits<T*>::FromJson(read, j, ctx);
        if (bound) v = read;
        return bound;
    }
    static void Remap(Ref<T>& v, const Remapper& m) {
        T* mapped = v.get();
        FieldTraits<T*>::Remap(mapped, m);
        v = mapped;
    }
};

}  // namespace pw
