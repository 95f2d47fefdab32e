// Templates: stored object trees that are instantiated as deep copies.
//
// A template's tree never lives in a scene and gets no callbacks. Instantiate copies
// every object and component; a reference inside the template (a field that points at
// one of its objects or components) points at the copy's counterpart, a reference to
// anything outside stays as it is.
#pragma once

#include <memory>
#include <string>

namespace pw {

class GameObject;

class Template {
  public:
    Template() = default;
    Template(std::string name, std::shared_ptr<const GameObject> root)
        : _name(std::move(name)), _root(std::move(root)) {}

    const std::string& name() const { return _name; }
    const GameObject* root() const { return _root.get(); }
    explicit operator bool() const { return _root != nullptr; }

  private:
    std::string _name;
    std::shared_ptr<const GameObject> _root;
};

// A detached deep copy of `original` and its subtree, references remapped.
std::unique_ptr<GameObject> CloneTree(const GameObject& original);

// Copies the template under `parent` (or as a scene root when parent is null) and
// brings the copy to life. Returns the copy's root, or nullptr for an empty template.
GameObject* Instantiate(const Template& tmpl, GameObject* parent = nullptr);
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);

}  // namespace pw
