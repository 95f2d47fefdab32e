#include "platform/core/runtime.h"

#include <algorithm>
#include <cassert>
#include <exception>

#include "platform/backend.h"

namespace pw {

namespace {
Runtime* g_current = nullptr;
// Frame time is summed in doubles; a wait of 0.8 s at 1/60 s must end on frame 48.
constexpr double TIME_TOLERANCE = 1e-6;
}  // namespace

Runtime::Runtime(Config config) : _config(std::move(config)), _random(_config.seed) {
    _previous = g_current;
    g_current = this;
}

Runtime::~Runtime() {
    Clear();
    // From here on handles given out do nothing: the members they would touch are going.
    _lifetime.reset();
    g_current = _previous;
}

void Runtime::Clear() {
    // Tear everything down as current, so OnDestroy callbacks see this runtime.
    Runtime* outer = g_current;
    g_current = this;
    // By index: an OnDestroy may create objects, which go too.
    for (std::size_t i = 0; i < _roots.size(); ++i)
        TearDown(*_roots[i]);
    ForgetDestroyed();
    for (auto& entry : _routines)
        if (entry.handle) entry.handle.destroy();
    _routines.clear();
    _roots.clear();
    _destroyQueue.clear();
    g_current = outer;
}

Runtime* Runtime::Current() {
    return g_current;
}

// ---- Frame ------------------------------------------------------------------------

void Runtime::Frame(double dt) {
    Runtime* outer = g_current;
    g_current = this;
    _time.deltaTime = static_cast<float>(dt);
    _time.time += dt;
    ++_time.frameCount;

    RunHooks(FramePhase::Input, dt);
    RunStarts();
    RunHooks(FramePhase::Pointer, dt);
    RunUpdates();
    RunRoutines();
    RunHooks(FramePhase::Animation, dt);
    RunHooks(FramePhase::Audio, dt);
    RunGui();
    RunHooks(FramePhase::Draw, dt);
    FinishDestruction();
    CarryOutSceneLoad();
    if (_needsCompact) Compact();
    g_current = outer;
}

void Runtime::Guard(Behaviour& b, const char* what, void (Behaviour::*callback)()) {
    try {
        (b.*callback)();
    } catch (const std::exception& e) {
        ReportError(std::string(b.TypeName()) + "." + what + " threw: " + e.what());
    } catch (...) {
        ReportError(std::string(b.TypeName()) + "." + what + " threw");
    }
}

void Runtime::RunStarts() {
    if (_startQueue.empty()) return;
    std::vector<Behaviour*> queue;
    queue.swap(_startQueue);
    for (Behaviour* b : queue) {
        if (!b) continue;
        b->_startQueued = false;
        if (b->_destroyed || b->_started || !b->_active) continue;
        b->_started = true;
        Guard(*b, "Start", &Behaviour::Start);
    }
}

void Runtime::RunUpdates() {
    const std::size_t n = _behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->_started && b->_active && !b->_destroyed)
            Guard(*b, "Update", &Behaviour::Update);
    }
}

void Runtime::RunGui() {
    const std::size_t n = _behaviours.size();
    for (std::size_t i = 0; i < n; ++i) {
        Behaviour* b = _behaviours[i];
        if (b && b->_started && b->_active && !b->_destroyed) Guard(*b, "OnGUI", &Behaviour::OnGUI);
    }
}

void Runtime::RunHooks(FramePhase phase, double dt) {
    ++_hookWalks;
    const std::size_t n = _hooks.size();
    for (std::size_t i = 0; i < n; ++i)
        if (_hooks[i].phase == phase && _hooks[i].fn) {
            auto fn = _hooks[i].fn;  // the hook may remove itself, or add others
            fn(dt);
        }
    if (--_hookWalks == 0) std::erase_if(_hooks, [](const Hook& h) { return !h.fn; });
}

Subscription Runtime::AddFrameHook(FramePhase phase, std::function<void(double)> hook) {
    const int id = _nextListener++;
    _hooks.push_back({id, phase, std::move(hook)});
    return Subscription(_lifetime, [this, id] {
        for (Hook& h : _hooks)
            if (h.id == id) h.fn = nullptr;
        if (_hookWalks == 0) std::erase_if(_hooks, [](const Hook& h) { return !h.fn; });
    });
}

// ---- Routines ---------------------------------------------------------------------

void WaitForSeconds::await_suspend(Routine::Handle h) const noexcept {
    const TimeState& t = Runtime::Current()->time();
    h.promise().resumeTime = t.time + seconds;
    h.promise().resumeFrame = t.frameCount + 1;
}

void NextFrame::await_suspend(Routine::Handle h) const noexcept {
    const TimeState& t = Runtime::Current()->time();
    h.promise().resumeTime = 0;
    h.promise().resumeFrame = t.frameCount + 1;
}

void Runtime::StartRoutine(Behaviour& owner, Routine routine) {
    Routine::Handle h = routine.Release();
    if (!h) return;
    if (owner._destroyed) {
        h.destroy();
        return;
    }
    _routines.push_back({&owner, h});
    ++owner._routines;
    ResumeRoutine(_routines.size() - 1);
}

void Runtime::ResumeRoutine(std::size_t index) {
    Routine::Handle h = _routines[index].handle;
    _routines[index].resuming = true;
    h.resume();
    // The routine may have started others: the vector may have grown, so index again.
    RoutineEntry& entry = _routines[index];
    entry.resuming = false;
    if (!h.done() && !entry.stop) return;
    if (h.done() && h.promise().error) {
        try {
            std::rethrow_exception(h.promise().error);
        } catch (const std::exception& e) {
            ReportError(std::string(entry.owner->TypeName()) + " routine threw: " + e.what());
        } catch (...) {
            ReportError(std::string(entry.owner->TypeName()) + " routine threw");
        }
    }
    h.destroy();
    --entry.owner->_routines;
    entry.handle = {};
    _needsCompact = true;
}

void Runtime::RunRoutines() {
    const std::size_t n = _routines.size();
    for (std::size_t i = 0; i < n; ++i) {
        Routine::Handle h = _routines[i].handle;
        if (!h || _routines[i].owner->_destroyed) continue;
        const auto& p = h.promise();
        if (_time.frameCount < p.resumeFrame) continue;
        if (_time.time + TIME_TOLERANCE < p.resumeTime) continue;
        ResumeRoutine(i);
    }
}

void Runtime::StopRoutines(Behaviour& owner) {
    if (owner._routines == 0) return;
    for (auto& entry : _routines) {
        if (!entry.handle || entry.owner != &owner) continue;
        if (entry.resuming) {
            // A routine that stops its own behaviour's routines is running right now:
            // it ends when it next suspends or returns.
            entry.stop = true;
            continue;
        }
        entry.handle.destroy();
        entry.handle = {};
        --owner._routines;
    }
    _needsCompact = true;
}

void Behaviour::StartCoroutine(Routine routine) {
    Runtime* rt = gameObject() ? gameObject()->runtime() : nullptr;
    if (!rt) rt = Runtime::Current();
    if (rt) rt->StartRoutine(*this, std::move(routine));
}

void Behaviour::StopAllCoroutines() {
    if (Runtime* rt = Runtime::Current()) rt->StopRoutines(*this);
}

// ---- Activation -------------------------------------------------------------------

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (gameObject() && gameObject()->isLive())
        gameObject()->runtime()->RefreshActivation(*gameObject());
}

void Runtime::Register(GameObject& object) {
    object._runtime = this;
    for (auto& c : object._components)
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) _behaviours.push_back(b);
    for (auto& child : object._children)
        Register(*child);
}

void Runtime::Attach(GameObject& object) {
    Register(object);
    RefreshActivation(object);
}

void Runtime::OnComponentAdded(GameObject& object, Component& component) {
    if (auto* b = dynamic_cast<Behaviour*>(&component)) {
        _behaviours.push_back(b);
        if (object.activeInHierarchy() && !object._destroyPending) RefreshActivation(object);
    }
}

// Brings every behaviour of the subtree in line with its activity, in creation order
// within the subtree: Awake when first active, then OnEnable / OnDisable on change.
void Runtime::RefreshActivation(GameObject& object) {
    if (object._runtime != this) return;
    const bool objectActive = object.activeInHierarchy() && !object._destroyPending;
    // Callbacks may add components to this object: walk by index.
    for (std::size_t i = 0; i < object._components.size(); ++i) {
        auto* b = dynamic_cast<Behaviour*>(object._components[i].get());
        if (!b || b->_destroyed) continue;
        if (objectActive && !b->_awake) {
            b->_awake = true;
            Guard(*b, "Awake", &Behaviour::Awake);
            if (!object.activeInHierarchy()) break;  // Awake deactivated its own object
        }
        const bool shouldRun = object.activeInHierarchy() && !object._destroyPending && b->_enabled;
        if (shouldRun && !b->_active) {
            b->_active = true;
            Guard(*b, "OnEnable", &Behaviour::OnEnable);
            if (!b->_started && !b->_startQueued) {
                b->_startQueued = true;
                _startQueue.push_back(b);
            }
        } else if (!shouldRun && b->_active) {
            b->_active = false;
            Guard(*b, "OnDisable", &Behaviour::OnDisable);
        }
    }
    for (std::size_t i = 0; i < object._children.size(); ++i)
        RefreshActivation(*object._children[i]);
}

// ---- The forest -------------------------------------------------------------------

GameObject* Runtime::AddRoot(std::unique_ptr<GameObject> root) {
    GameObject* raw = root.get();
    raw->_parent = nullptr;
    _roots.push_back(std::move(root));
    if (raw->_runtime != this) Attach(*raw);
    return raw;
}

std::unique_ptr<GameObject> Runtime::TakeRoot(GameObject& object) {
    auto it = std::find_if(_roots.begin(), _roots.end(),
                           [&](const auto& r) { return r.get() == &object; });
    if (it == _roots.end()) return nullptr;
    auto owned = std::move(*it);
    _roots.erase(it);
    return owned;
}

std::vector<GameObject*> Runtime::Roots() const {
    std::vector<GameObject*> out;
    out.reserve(_roots.size());
    for (auto& r : _roots)
        out.push_back(r.get());
    return out;
}

GameObject* Runtime::FindObject(std::string_view path) const {
    if (path.empty() || path.front() != '/') return nullptr;
    path.remove_prefix(1);
    std::size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (auto& root : _roots) {
        if (root->_name != rootName) continue;
        if (slash == std::string_view::npos) return root.get();
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<Behaviour*> Runtime::Behaviours() const {
    std::vector<Behaviour*> out;
    for (Behaviour* b : _behaviours)
        if (b && !b->_destroyed) out.push_back(b);
    return out;
}

Behaviour* Runtime::FindBehaviour(std::string_view type) const {
    for (Behaviour* b : _behaviours)
        if (b && !b->_destroyed && b->TypeName() == type) return b;
    return nullptr;
}

// ---- Destruction ------------------------------------------------------------------

void Runtime::Destroy(GameObject& object) {
    if (object._destroyPending) return;
    object._destroyPending = true;
    _destroyQueue.push_back(&object);
}

// Runs OnDisable and OnDestroy of every behaviour of the subtree and ends their
// routines; the objects themselves are freed by whoever owns them, after ForgetDestroyed.
void Runtime::TearDown(GameObject& object) {
    object._destroyPending = true;
    for (auto& c : object._components) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (!b || b->_destroyed) continue;
        if (b->_active) {
            b->_active = false;
            Guard(*b, "OnDisable", &Behaviour::OnDisable);
        }
        StopRoutines(*b);
        b->_destroyed = true;
        if (b->_awake) Guard(*b, "OnDestroy", &Behaviour::OnDestroy);
        StopRoutines(*b);  // OnDestroy may have started one
    }
    for (auto& child : object._children)
        TearDown(*child);
}

// Drops torn-down behaviours from the frame's lists before their memory goes.
void Runtime::ForgetDestroyed() {
    auto gone = [](const Behaviour* b) { return b == nullptr || b->_destroyed; };
    std::erase_if(_behaviours, gone);
    std::erase_if(_startQueue, gone);
}

void Runtime::FinishDestruction() {
    // OnDestroy may destroy more objects: repeat until nothing is queued.
    while (!_destroyQueue.empty()) {
        std::vector<GameObject*> queue;
        queue.swap(_destroyQueue);
        std::vector<GameObject*> tops;
        for (GameObject* object : queue) {
            // An object whose ancestor is queued too goes with that ancestor.
            bool ancestorQueued = false;
            for (GameObject* p = object->_parent; p && !ancestorQueued; p = p->_parent)
                ancestorQueued = std::find(queue.begin(), queue.end(), p) != queue.end();
            if (ancestorQueued) continue;
            TearDown(*object);
            tops.push_back(object);
        }
        ForgetDestroyed();
        for (GameObject* object : tops) {
            if (object->_parent) {
                auto& siblings = object->_parent->_children;
                auto it = std::find_if(siblings.begin(), siblings.end(),
                                       [&](const auto& c) { return c.get() == object; });
                if (it != siblings.end()) siblings.erase(it);
            } else {
                TakeRoot(*object);
            }
        }
    }
}

void Runtime::Compact() {
    std::erase_if(_routines, [](const RoutineEntry& e) { return !e.handle; });
    _needsCompact = false;
}

// ---- Scenes -----------------------------------------------------------------------

void Runtime::RegisterScene(std::string name, SceneBuilder builder) {
    _scenes[std::move(name)] = std::move(builder);
}

bool Runtime::HasScene(std::string_view name) const {
    return _scenes.find(name) != _scenes.end();
}

void Runtime::LoadScene(std::string_view name) {
    if (_loadPending) return;  // the first request of a frame wins
    _loadPending = true;
    _pendingScene = std::string(name);
}

void Runtime::LoadSceneNow(std::string_view name) {
    _loadPending = true;
    _pendingScene = std::string(name);
    CarryOutSceneLoad();
}

void Runtime::CarryOutSceneLoad() {
    if (!_loadPending) return;
    _loadPending = false;
    std::string name = std::move(_pendingScene);
    auto it = _scenes.find(name);
    if (it == _scenes.end()) {
        _log.Write("Scene '" + name + "' couldn't be loaded: it is not in the content pack.");
        return;
    }
    // Everything that does not survive goes, as if destroyed at the end of the frame.
    for (auto& root : _roots)
        if (!root->_survives) Destroy(*root);
    FinishDestruction();
    BuildScene(name);
}

void Runtime::BuildScene(const std::string& name) {
    std::vector<std::unique_ptr<GameObject>> built;
    try {
        built = _scenes[name]();
    } catch (const std::exception& e) {
        ReportError("scene " + name + " failed to build: " + e.what());
    }
    _sceneName = name;
    // Register every object first, so that Awake sees the whole scene.
    std::vector<GameObject*> roots;
    for (auto& root : built) {
        GameObject* raw = root.get();
        raw->_parent = nullptr;
        _roots.push_back(std::move(root));
        Register(*raw);
        roots.push_back(raw);
    }
    for (GameObject* root : roots)
        RefreshActivation(*root);
    auto listeners = _sceneLoaded;  // a listener may subscribe or leave while we call
    for (auto& [id, listener] : listeners) {
        bool stillThere = std::any_of(_sceneLoaded.begin(), _sceneLoaded.end(),
                                      [id = id](const auto& l) { return l.id == id; });
        if (stillThere) listener(name);
    }
}

Subscription Runtime::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    const int id = _nextListener++;
    _sceneLoaded.push_back({id, std::move(listener)});
    return Subscription(_lifetime, [this, id] {
        std::erase_if(_sceneLoaded, [id](const SceneListener& l) { return l.id == id; });
    });
}

void Runtime::SetPaused(bool paused) {
    if (paused == _paused) return;
    _paused = paused;
    auto listeners = _pauseListeners;  // a listener may subscribe or leave while we call
    for (auto& [id, listener] : listeners) {
        bool stillThere = std::any_of(_pauseListeners.begin(), _pauseListeners.end(),
                                      [id = id](const auto& l) { return l.id == id; });
        if (stillThere) listener(paused);
    }
}

Subscription Runtime::AddPauseListener(std::function<void(bool)> listener) {
    const int id = _nextListener++;
    _pauseListeners.push_back({id, std::move(listener)});
    return Subscription(_lifetime, [this, id] {
        std::erase_if(_pauseListeners, [id](const PauseListener& l) { return l.id == id; });
    });
}

// ---- Errors and analytics ---------------------------------------------------------

void Runtime::SetErrorHandler(std::function<void(std::string_view)> handler) {
    _errorHandler = std::move(handler);
}

void Runtime::ReportError(std::string_view text) {
    if (_errorHandler) {
        _errorHandler(text);
    } else {
        _log.Write(text);
    }
}

void Runtime::SetAnalyticsHandler(std::function<void(std::string_view)> handler) {
    _analyticsHandler = std::move(handler);
}

void Runtime::SendAnalytics(std::string_view event) {
    if (_analyticsHandler) _analyticsHandler(event);
}

// ---- Facades ----------------------------------------------------------------------

namespace {
Runtime& Rt() {
    assert(g_current && "no runtime is running");
    return *g_current;
}
}  // namespace

float Time::DeltaTime() {
    return Rt().time().deltaTime;
}
double Time::Elapsed() {
    return Rt().time().time;
}
long long Time::FrameCount() {
    return Rt().time().frameCount;
}
int Time::TargetFrameRate() {
    return Rt().time().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Rt().time().targetFrameRate = fps;
}
int Time::VSyncCount() {
    return Rt().time().vSyncCount;
}
void Time::SetVSyncCount(int count) {
    Rt().time().vSyncCount = count;
}

void SceneManager::LoadScene(std::string_view name) {
    Rt().LoadScene(name);
}
const std::string& SceneManager::ActiveSceneName() {
    return Rt().sceneName();
}

void Application::Quit() {
    Rt().Quit();
}
const std::string& Application::Version() {
    return Rt().config().version;
}

bool Application::OpenURL(std::string_view url) {
    auto hasScheme = [&](std::string_view scheme) {
        if (url.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    bool allowed = hasScheme("http://") || hasScheme("https://") || hasScheme("mailto:");
    // Control characters could smuggle a second argument or line into the opener.
    allowed = allowed && std::none_of(url.begin(), url.end(), [](char c) {
                  return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
              });
    if (!allowed) {
        Rt().log().Write("Link not opened: only http, https and mailto links are opened.");
        return false;
    }
    if (Backend* backend = Rt().services().backend) backend->OpenUrl(url);
    return true;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Unbiased: draw again while the value falls in the incomplete last bucket.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw;
    do {
        draw = Rt().random()();
    } while (draw >= limit);
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(draw % span));
}

void Random::Seed(uint32_t seed) {
    Rt().random().seed(seed);
}

void Analytics::Send(std::string_view event) {
    Rt().SendAnalytics(event);
}

}  // namespace pw
