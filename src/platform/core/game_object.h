// Scene objects: a name, children in order, an active flag, a transform and components.
//
// Objects live in a forest owned by the runtime: a parent owns its children. An object
// built outside the runtime (by the content loader, or for a template) is detached and
// gets no callbacks until it is attached (Runtime::AddRoot, SetParent onto a live
// object, Instantiate). Destroy() marks an object; it goes, with its subtree, at the end
// of the frame.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace pw {

class Runtime;

// What SetParent does with the object's world placement.
enum class Placement { KeepWorld, KeepLocal };

class GameObject {
  public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A new object in the live scene: under `parent`, or a new root of the current scene.
    static GameObject* Create(std::string name, GameObject* parent = nullptr);
    // Marks `object` and its subtree for destruction at the end of the frame.
    static void Destroy(GameObject* object);
    // Keeps the object's root across scene loads.
    static void DontDestroyOnLoad(GameObject* object);

    const std::string& name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }
    // The absolute path from the scene's roots, "/Root/Child".
    std::string Path() const;

    Transform& transform() { return _transform; }
    const Transform& transform() const { return _transform; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    GameObject* parent() const { return _parent; }
    std::size_t childCount() const { return _children.size(); }
    GameObject* GetChild(std::size_t index) const;
    const std::vector<std::unique_ptr<GameObject>>& children() const { return _children; }
    // The first child named `name`; "A/B" walks down several levels.
    GameObject* Find(std::string_view path) const;
    int SiblingIndex() const;

    // Moves this object under `parent` (null: a scene root), last among its children.
    void SetParent(GameObject* parent, Placement placement = Placement::KeepWorld);
    // Adds a detached child at the end (content loading and templates).
    GameObject* AddChild(std::unique_ptr<GameObject> child);

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T>
    T* GetComponent() const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->_parent)
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    T* GetComponentInChildren() const {
        if (T* t = GetComponent<T>()) return t;
        for (auto& child : _children)
            if (T* t = child->GetComponentInChildren<T>()) return t;
        return nullptr;
    }
    // Every T on this object and all its descendants, inactive ones included, depth first
    // in child order.
    template <class T>
    std::vector<T*> GetComponentsInChildren() const {
        std::vector<T*> out;
        CollectComponents<T>(out);
        return out;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

    // Expires when the object is freed: tweens and other observers hold it to notice.
    std::weak_ptr<const void> lifetime() const;

    bool isLive() const { return _runtime != nullptr; }
    Runtime* runtime() const { return _runtime; }
    bool isDestroyed() const { return _destroyPending; }
    bool survivesSceneLoad() const { return _survives; }

  private:
    friend class Runtime;
    friend std::unique_ptr<GameObject> CloneTree(const GameObject&);

    template <class T>
    void CollectComponents(std::vector<T*>& out) const {
        for (auto& c : _components)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : _children)
            child->CollectComponents<T>(out);
    }

    std::string _name;
    Transform _transform{this};
    bool _activeSelf = true;
    bool _destroyPending = false;
    bool _survives = false;
    GameObject* _parent = nullptr;
    Runtime* _runtime = nullptr;
    std::vector<std::unique_ptr<GameObject>> _children;
    std::vector<std::unique_ptr<Component>> _components;
    mutable std::shared_ptr<const void> _lifetime;
};

// The first T on the object that `path` finds below `object` (GameObject::Find); null
// when `object` is null, the path finds nothing or the object has no T.
template <class T>
T* ComponentOfChild(const GameObject* object, std::string_view path) {
    GameObject* found = object ? object->Find(path) : nullptr;
    return found ? found->GetComponent<T>() : nullptr;
}

}  // namespace pw
