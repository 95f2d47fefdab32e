// Values that behaviours keep in statics but that belong to the running app: one value
// per runtime, so two runtimes in one process (tests) never see each other's, and a new
// runtime starts from the initial value.
//
//   static inline PerRuntime<bool> _isMusicMute{false};
//   _isMusicMute = true;            // the current runtime's value
//   bool muted = _isMusicMute;
//
// InstanceSlot is the static `Instance` of a behaviour that others reach: it reads null
// once that behaviour's object has gone, and a behaviour claims it on creation.
//
//   static inline InstanceSlot<AudioManager> Instance;
//   void Awake() override { if (!Instance.Claim(this)) ...; }   // unless a live one holds it
//   void OnDestroy() override { Instance.Release(this); }
//
// Outside any runtime a PerRuntime reads and writes one value of its own, and an
// InstanceSlot reads null.
#pragma once

#include "platform/core/component_ref.h"
#include "platform/core/runtime.h"

namespace pw {

template <class T>
class PerRuntime {
  public:
    explicit PerRuntime(T initial = T{}) : _initial(initial), _outside(initial) {}
    PerRuntime(const PerRuntime&) = delete;
    PerRuntime& operator=(const PerRuntime&) = delete;

    T& get() const {
        Runtime* rt = Runtime::Current();
        return rt ? rt->Slot<T>(this, _initial) : _outside;
    }
    operator const T&() const { return get(); }  // NOLINT: reads as the value
    PerRuntime& operator=(const T& value) {
        get() = value;
        return *this;
    }

  private:
    T _initial;
    mutable T _outside;
};

template <class T>
class InstanceSlot {
  public:
    T* get() const { return _held.get().get(); }
    operator T*() const { return get(); }  // NOLINT: reads as the pointer
    T* operator->() const { return get(); }

    // Registers `self` unless another live instance holds the slot; true when `self`
    // holds it afterwards.
    bool Claim(T* self) {
        T* holder = get();
        if (holder && holder != self) return false;
        _held = Ref<T>(self);
        return true;
    }
    // Registers `self`, replacing whichever instance held the slot.
    void Set(T* self) { _held = Ref<T>(self); }
    // Empties the slot if `self` holds it.
    void Release(T* self) {
        if (get() == self) _held = Ref<T>();
    }

  private:
    PerRuntime<Ref<T>> _held;
};

// In a field table an instance slot is state (`d.State("Instance", Instance)`): shown as
// its holder's path, never read from content and never remapped by a template copy.
template <class T>
struct FieldTraits<InstanceSlot<T>> {
    static Json ToJson(const InstanceSlot<T>& v) { return FieldTraits<T*>::ToJson(v.get()); }
    static Result<> FromJson(InstanceSlot<T>&, const Json&, FieldContext&) {
        return Fail("the instance registers itself");
    }
};

}  // namespace pw
