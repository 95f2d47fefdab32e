/*
 * Builds and rearranges the tree of scene objects, where each parent holds its children through
 * owning pointers and each child points back with a plain one. Structural changes happen here,
 * while an attached object's runtime is told of them so that it can handle attachment, activation,
 * added components and destruction. Detached objects take the same paths with the runtime calls
 * skipped. Component's helpers reach their object through a back pointer, which is set when the
 * component is added.
 */
#include "platform/core/game_object.h"

#include <algorithm>
#include <cassert>

#include "platform/core/runtime.h"

namespace pw {

Transform& Component::transform() const {
    assert(_gameObject);
    return _gameObject->transform();
}

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

GameObject::~GameObject() = default;

// Copies by position in two passes: the first collects the values from `other`, the second hands
// them out in the same order. Both components must therefore describe the same fields in the same
// sequence. Entries reported through OnState are skipped, so running state is not carried over.
void Component::CopyFieldsFrom(const Component& other) {
    struct Values : Describer {
        std::vector<std::any> values;
        void OnField(std::string_view, FieldAccess& field) override {
            values.push_back(field.Value());
        }
        void OnState(std::string_view, FieldAccess&) override {}
    } read;
    // Describing only reads: nothing of `other` changes.
    const_cast<Component&>(other).Describe(read);
    struct Set : Describer {
        const std::vector<std::any>& values;
        std::size_t next = 0;
        explicit Set(const std::vector<std::any>& v) : values(v) {}
        void OnField(std::string_view, FieldAccess& field) override {
            if (next < values.size()) field.SetValue(values[next++]);
        }
        void OnState(std::string_view, FieldAccess&) override {}
    } write(read.values);
    Describe(write);
}

// Without an object the result is an empty weak pointer, which counts as expired, so a listener
// bound to such a component is dropped.
std::weak_ptr<const void> Component::lifetime() const {
    return _gameObject ? _gameObject->lifetime() : std::weak_ptr<const void>();
}

std::weak_ptr<const void> GameObject::lifetime() const {
    // The token is made on first request and the object holds the only strong reference, so
    // observers see it expire when the object is freed. The number inside means nothing.
    if (!_lifetime) _lifetime = std::make_shared<int>(0);
    return _lifetime;
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    if (parent) return parent->AddChild(std::move(object));
    Runtime* rt = Runtime::Current();
    assert(rt && "GameObject::Create needs a running runtime or a parent");
    return rt->AddRoot(std::move(object));
}

void GameObject::Destroy(GameObject* object) {
    if (!object || object->_destroyPending) return;
    if (object->_runtime) {
        object->_runtime->Destroy(*object);
    }
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    GameObject* root = object;
    // The flag goes on the topmost ancestor, so everything else under that root is kept too.
    while (root->_parent)
        root = root->_parent;
    root->_survives = true;
}

std::string GameObject::Path() const {
    std::string path = _parent ? _parent->Path() : std::string();
    return path + "/" + _name;
}

bool GameObject::activeInHierarchy() const {
    for (const GameObject* o = this; o; o = o->_parent)
        if (!o->_activeSelf) return false;
    return true;
}

void GameObject::SetActive(bool active) {
    if (_activeSelf == active) return;
    _activeSelf = active;
    if (_runtime) _runtime->RefreshActivation(*this);
}

GameObject* GameObject::GetChild(std::size_t index) const {
    return index < _children.size() ? _children[index].get() : nullptr;
}

// Each step takes the first child with a matching name and never backtracks: with two children
// "A", "A/B" searches only the first. An empty path returns this object, and a leading slash looks
// for a child with an empty name, so the result of Path() does not fit here.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* at = this;
    while (!path.empty()) {
        std::size_t slash = path.find('/');
        std::string_view step = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& child : at->_children)
            if (child->_name == step) {
                next = child.get();
                break;
            }
        if (!next) return nullptr;
        at = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(at);
}

int GameObject::SiblingIndex() const {
    if (!_parent) return 0;
    for (std::size_t i = 0; i < _parent->_children.size(); ++i)
        if (_parent->_children[i].get() == this) return static_cast<int>(i);
    return -1;
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
    GameObject* raw = child.get();
    raw->_parent = this;
    _children.push_back(std::move(child));
    // A child moved within the live tree still carries its runtime and must not be attached twice.
    if (_runtime && !raw->_runtime) _runtime->Attach(*raw);
    return raw;
}

void GameObject::SetParent(GameObject* parent, Placement placement) {
    if (parent == _parent) return;
    for (GameObject* p = parent; p; p = p->_parent)
        if (p == this) return;  // an object cannot move under itself
    // Taken before unlinking, since KeepWorld writes these values back under the new parent.
    Vector3 worldPosition = _transform.position();
    Quaternion worldRotation = _transform.rotation();
    Vector3 worldScale = _transform.lossyScale();

    std::unique_ptr<GameObject> self;
    if (_parent) {
        auto& siblings = _parent->_children;
        auto it = std::find_if(siblings.begin(), siblings.end(),
                               [this](const auto& c) { return c.get() == this; });
        // Ownership moves out before the erase; erasing first would free this object in the middle
        // of its own method.
        self = std::move(*it);
        siblings.erase(it);
        _parent = nullptr;
    } else if (_runtime) {
        self = _runtime->TakeRoot(*this);
    }
    if (!self) return;  // a detached root belongs to whoever holds it

    Runtime* runtime = _runtime ? _runtime : (parent ? parent->_runtime : nullptr);
    if (parent) {
        parent->AddChild(std::move(self));
    } else {
        runtime->AddRoot(std::move(self));
    }
    if (placement == Placement::KeepWorld) {
        _transform.SetPosition(worldPosition);
        _transform.SetRotation(worldRotation);
        Vector3 parentScale = parent ? parent->transform().lossyScale() : Vector3::One();
        // World scale 2 under a parent scaled 4 gives local 0.5; an axis where the parent's scale
        // is 0 keeps the world value instead of dividing.
        auto div = [](float v, float s) { return s == 0 ? v : v / s; };
        _transform.localScale = {div(worldScale.x, parentScale.x), div(worldScale.y, parentScale.y),
                                 div(worldScale.z, parentScale.z)};
    }
    // The object's own flag is unchanged, but its new ancestors may be inactive where the old ones
    // were not, or the reverse.
    if (_runtime) _runtime->RefreshActivation(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // Set before the runtime hears of the component, so that transform() and lifetime() already
    // work by then.
    raw->_gameObject = this;
    _components.push_back(std::move(component));
    if (_runtime) _runtime->OnComponentAdded(*this, *raw);
    return raw;
}

}  // namespace pw
