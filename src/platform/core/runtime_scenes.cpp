// Scene loading: scenes are registered by name with a builder; a load requested during a
// frame is carried out at its end (the first request of a frame wins): every object that
// does not survive is destroyed, the new scene's objects are created, then the
// scene-loaded listeners are told. Their starts run in the next frame.
#include <algorithm>
#include <exception>

#include "platform/core/runtime.h"

namespace pw {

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
    const CurrentScope current(*this);
    _loadPending = true;
    _pendingScene = std::string(name);
    CarryOutSceneLoad();
}

void Runtime::SetSceneLoadGate(std::function<bool(const std::string&)> ready) {
    _loadGate = std::move(ready);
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

}  // namespace pw
