// The scene runtime: the live scene, the frame, scene loading and the app's services.
//
// One frame (Frame), in this order:
//   1. input for the frame is fixed                       (FramePhase::Input hooks)
//   2. pending starts run
//   3. pointer events are dispatched                      (FramePhase::Pointer hooks)
//   4. Update of every active, enabled behaviour, in creation order
//   5. timed routines resume
//   6. tweens and animated elements advance               (FramePhase::Animation hooks)
//   7. audio sources advance                              (FramePhase::Audio hooks)
//   8. the GUI pass (OnGUI), once
//   9. drawing                                            (FramePhase::Draw hooks)
//  10. objects marked for destruction go
//  11. a requested scene load is carried out: every object that does not survive is
//      destroyed, the new scene's objects are created (Awake, OnEnable), then the
//      scene-loaded event fires; their starts run in the next frame.
// Lists are noted before they are walked: a behaviour or routine added during a phase
// takes part from the next frame on. There is one thread and nothing is locked.
//
// Behaviours reach the runtime of the running app through Runtime::Current() and the
// static facades (facades.h: Time, Application, Random, SceneManager; and Log); a test
// makes its own Runtime, which is current while it lives. The code is split by concern:
// runtime.cpp (the frame), runtime_objects.cpp (object tree, activation, destruction),
// runtime_routines.cpp, runtime_scenes.cpp and facades.cpp.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/facades.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/routine.h"
#include "platform/core/subscription.h"

namespace pw {

class Backend;
class PrefsStore;
class Input;
class Resources;
class AudioSystem;
class UiSystem;
class TweenSystem;
class ImageTargetTracker;

enum class FramePhase { Input, Pointer, Animation, Audio, Draw };

// Facilities outside core that the runtime carries for the behaviours; each is owned by
// whoever set it up (the app, a test) and outlives the runtime's use of it.
struct Services {
    Backend* backend = nullptr;
    PrefsStore* prefs = nullptr;
    Input* input = nullptr;
    Resources* resources = nullptr;
    AudioSystem* audio = nullptr;
    UiSystem* ui = nullptr;
    TweenSystem* tweens = nullptr;
    ImageTargetTracker* tracker = nullptr;
};

struct TimeState {
    float deltaTime = 0;       // duration of the last frame, seconds
    double time = 0;           // frame time since the app started, seconds
    long long frameCount = 0;  // frames begun so far
    int targetFrameRate = -1;  // -1: the platform's default
    int vSyncCount = 1;
};

// Builds the root objects of a scene, detached; the runtime brings them to life.
using SceneBuilder = std::function<std::vector<std::unique_ptr<GameObject>>()>;

class Runtime {
  public:
    struct Config {
        std::string version = "0.0.0";  // the app's version string
        uint32_t seed = 0;              // random generator seed
    };

    explicit Runtime(Config config);
    Runtime() : Runtime(Config{}) {}
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime* Current();

    // Runs one frame of `dt` seconds.
    void Frame(double dt);

    // Scenes.
    void RegisterScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    // Requests a load at the end of this frame; the first request of a frame wins.
    void LoadScene(std::string_view name);
    // Loads at once (before the first frame).
    void LoadSceneNow(std::string_view name);
    // While the gate answers false for the requested scene, the load waits, frame after
    // frame, with the old scene running (a browser page fetching the scene's files).
    // LoadSceneNow does not ask it.
    void SetSceneLoadGate(std::function<bool(const std::string& scene)> ready);
    const std::string& sceneName() const { return _sceneName; }
    // Called after each scene load while the returned handle lives.
    Subscription AddSceneLoadedListener(std::function<void(const std::string& scene)> listener);

    // The app sent to the background and back (headless: the runner's `app pause` and
    // `app resume`). Each change is told at once, between frames, to every pause
    // listener: true on pause, false on resume; asking for the state it is in tells
    // no one. Frames go on as the host runs them.
    void SetPaused(bool paused);
    bool paused() const { return _paused; }
    // Told while the returned handle lives.
    Subscription AddPauseListener(std::function<void(bool paused)> listener);

    // Destroys every object at once, survivors included, with their callbacks. Hosts
    // call it before the services the behaviours use are taken down.
    void Clear();

    // The live forest.
    GameObject* AddRoot(std::unique_ptr<GameObject> root);
    std::vector<GameObject*> Roots() const;
    // An object by absolute path, "/Root/Child"; nullptr when it names nothing.
    GameObject* FindObject(std::string_view path) const;
    // Live behaviours in creation order.
    std::vector<Behaviour*> Behaviours() const;
    // The first live behaviour whose type is `type`.
    Behaviour* FindBehaviour(std::string_view type) const;
    template <class T>
    T* FindBehaviour() const {
        for (Behaviour* b : _behaviours)
            if (b && !b->_destroyed)
                if (auto* t = dynamic_cast<T*>(b)) return t;
        return nullptr;
    }

    // Runs `hook` in its phase of every frame while the returned handle lives; a hook
    // added during a phase first runs in the next frame.
    Subscription AddFrameHook(FramePhase phase, std::function<void(double dt)> hook);
    // Puts `service` in its slot of services() until the returned handle goes; the slot
    // is emptied then unless another service has taken it meanwhile.
    template <class T>
    Subscription Provide(T* Services::*slot, T* service) {
        _services.*slot = service;
        return Subscription(_lifetime, [this, slot, service] {
            if (_services.*slot == service) _services.*slot = nullptr;
        });
    }
    // Expires when the runtime goes; what registers with it holds this to notice.
    std::weak_ptr<const void> lifetime() const { return _lifetime; }
    // This runtime's value for `key`, made from `initial` on first use (per_runtime.h).
    template <class T>
    T& Slot(const void* key, const T& initial) {
        std::shared_ptr<void>& slot = _slots[key];
        if (!slot) slot = std::make_shared<T>(initial);
        return *static_cast<T*>(slot.get());
    }

    // App-level state.
    TimeState& time() { return _time; }
    // The reference screen's size (reference_screen.h), set by the backend from its
    // window; 1280 x 720 until then.
    Vector2 screenSize() const { return _screenSize; }
    void SetScreenSize(Vector2 size) { _screenSize = size; }
    Log& log() { return _log; }
    Services& services() { return _services; }
    const Config& config() const { return _config; }
    std::mt19937& random() { return _random; }
    void Quit() { _quitRequested = true; }
    bool quitRequested() const { return _quitRequested; }

    // Errors that behaviours raise (exceptions) and failed operations; the headless
    // runner prints them as `error` lines. Without a handler they go to the log.
    void SetErrorHandler(std::function<void(std::string_view)> handler);
    void ReportError(std::string_view text);
    // The analytics hook's observer: the runner prints each event; nothing else sees it.
    void SetAnalyticsHandler(std::function<void(std::string_view)> handler);
    void SendAnalytics(std::string_view event);

    // Called by GameObject, Behaviour and the routine awaitables.
    void OnComponentAdded(GameObject& object, Component& component);
    void RefreshActivation(GameObject& object);
    void Destroy(GameObject& object);
    void StartRoutine(Behaviour& owner, Routine routine);
    void StopRoutines(Behaviour& owner);
    void Attach(GameObject& object);
    std::unique_ptr<GameObject> TakeRoot(GameObject& object);

  private:
    // Makes this runtime current for the callbacks that an entry point runs.
    class CurrentScope {
      public:
        explicit CurrentScope(Runtime& runtime);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

      private:
        Runtime* _outer;
    };

    struct RoutineEntry {
        Behaviour* owner;
        Routine::Handle handle;  // empty once the routine ended
        bool resuming = false;
        bool stop = false;  // stopped while resuming: ends when it suspends
    };

    void Guard(Behaviour& b, const char* what, void (Behaviour::*callback)());
    void ResumeRoutine(std::size_t index);
    void RunStarts();
    void RunUpdates();
    void RunRoutines();
    void RunGui();
    void RunHooks(FramePhase phase, double dt);
    void FinishDestruction();
    void CarryOutSceneLoad();
    void BuildScene(const std::string& name);
    void Register(GameObject& object);
    void TearDown(GameObject& object);
    void ForgetDestroyed();
    void Compact();

    struct Hook {
        int id;
        FramePhase phase;
        std::function<void(double)> fn;  // empty once removed
    };
    struct SceneListener {
        int id;
        std::function<void(const std::string&)> fn;
    };
    struct PauseListener {
        int id;
        std::function<void(bool)> fn;
    };

    Config _config;
    std::shared_ptr<const void> _lifetime = std::make_shared<int>(0);
    Runtime* _previous = nullptr;
    TimeState _time;
    Vector2 _screenSize{1280, 720};
    Log _log;
    Services _services;
    std::mt19937 _random;
    bool _quitRequested = false;

    std::vector<std::unique_ptr<GameObject>> _roots;
    std::vector<Behaviour*> _behaviours;  // creation order
    std::vector<Behaviour*> _startQueue;
    std::vector<RoutineEntry> _routines;  // null handles where one ended
    std::vector<GameObject*> _destroyQueue;
    bool _needsCompact = false;

    std::map<std::string, SceneBuilder, std::less<>> _scenes;
    std::string _sceneName;
    std::string _pendingScene;
    bool _loadPending = false;
    std::function<bool(const std::string&)> _loadGate;
    std::vector<SceneListener> _sceneLoaded;
    std::vector<PauseListener> _pauseListeners;
    bool _paused = false;
    int _nextListener = 1;

    std::map<const void*, std::shared_ptr<void>> _slots;
    std::vector<Hook> _hooks;
    int _hookWalks = 0;  // RunHooks calls under way; removal then only empties the entry
    std::function<void(std::string_view)> _errorHandler;
    std::function<void(std::string_view)> _analyticsHandler;
};

}  // namespace pw
