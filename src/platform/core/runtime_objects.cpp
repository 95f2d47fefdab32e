// The object tree and activation: attaching objects to the live forest, the creation,
// enable and disable callbacks as activity changes, finding objects and behaviours, and
// destruction, which marks at once and frees at the end of the frame (each behaviour's
// OnDisable, then its OnDestroy; an object before its children).
#include <algorithm>
#include <exception>

#include "platform/core/runtime.h"

namespace pw {

// ---- Activation -------------------------------------------------------------------

void Behaviour::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (gameObject() && gameObject()->isLive())
        gameObject()->runtime()->RefreshActivation(*gameObject());
}

void Runtime::Register(GameObject& object) {
    object._runtime = this;
    for (auto& c : object._components) {
        if (auto* b = dynamic_cast<Behaviour*>(c.get())) _behaviours.push_back(b);
        c->OnEnterScene();
    }
    for (auto& child : object._children)
        Register(*child);
}

void Runtime::Attach(GameObject& object) {
    Register(object);
    RefreshActivation(object);
}

void Runtime::OnComponentAdded(GameObject& object, Component& component) {
    component.OnEnterScene();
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
    const CurrentScope current(*this);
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

}  // namespace pw
