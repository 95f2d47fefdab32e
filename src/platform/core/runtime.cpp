// The runtime itself: which runtime is current, one frame's phases in their order (the
// contract is in runtime.h), frame hooks, pausing, errors and analytics. The object tree
// lives in runtime_objects.cpp, routines in runtime_routines.cpp, scene loading in
// runtime_scenes.cpp, the static facades in facades.cpp.
#include "platform/core/runtime.h"

#include <algorithm>
#include <exception>

namespace pw {

namespace {
Runtime* g_current = nullptr;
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

Runtime::CurrentScope::CurrentScope(Runtime& runtime) : _outer(g_current) {
    g_current = &runtime;
}

Runtime::CurrentScope::~CurrentScope() {
    g_current = _outer;
}

void Runtime::Clear() {
    // Tear everything down as current, so OnDestroy callbacks see this runtime.
    const CurrentScope current(*this);
    // By index: an OnDestroy may create objects, which go too.
    for (std::size_t i = 0; i < _roots.size(); ++i)
        TearDown(*_roots[i]);
    ForgetDestroyed();
    for (auto& entry : _routines)
        if (entry.handle) entry.handle.destroy();
    _routines.clear();
    _roots.clear();
    _destroyQueue.clear();
}

Runtime* Runtime::Current() {
    return g_current;
}

// ---- Frame ------------------------------------------------------------------------

void Runtime::Frame(double dt) {
    const CurrentScope current(*this);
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
    if (!_loadPending || !_loadGate || _loadGate(_pendingScene)) CarryOutSceneLoad();
    if (_needsCompact) Compact();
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

void Runtime::SetPaused(bool paused) {
    if (paused == _paused) return;
    const CurrentScope current(*this);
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

}  // namespace pw
