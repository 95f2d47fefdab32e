// Behaviours: components with callbacks.
//
// The runtime calls, for each behaviour:
//   Awake      once, when its object is first active in the hierarchy (also if the
//              behaviour itself is disabled);
//   OnEnable   each time it becomes active and enabled;
//   Start      once, in the start phase of the first frame after it was first enabled,
//              before its first Update;
//   Update     every frame while active and enabled, in creation order;
//   OnGUI      in the GUI pass of every frame while active and enabled;
//   OnDisable  each time it stops being active and enabled (also before destruction);
//   OnDestroy  once, when its object is destroyed, if Awake ran.
// A behaviour on an inactive object gets no calls until the object becomes active.
#pragma once

#include <cstdint>

#include "platform/core/component.h"
#include "platform/core/routine.h"

namespace pw {

class Runtime;

class Behaviour : public Component {
  public:
    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const { return _active; }

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnGUI() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Runs `routine` now up to its first wait; the runtime resumes it from then on.
    void StartCoroutine(Routine routine);
    // Ends every routine this behaviour started.
    void StopAllCoroutines();

  protected:
    Behaviour() = default;
    // Runtime state (started, routines, order) is not copied, only the enabled flag.
    Behaviour(const Behaviour& other) : Component(other), _enabled(other._enabled) {}

  private:
    friend class Runtime;
    bool _enabled = true;
    bool _awake = false;
    bool _active = false;  // received OnEnable and no OnDisable since
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;
    int _routines = 0;  // how many live routines this behaviour owns
};

}  // namespace pw
