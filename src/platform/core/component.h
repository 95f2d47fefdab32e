// Components: what a scene object carries.
//
// Every component type names itself (TYPE, the name content and scripts use), copies
// itself for templates (Clone), and describes its fields and operations (describe.h).
// A copy never carries its scene object or any runtime state; template instantiation
// puts the copy on the copied object and points its references into the copy.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/describe.h"

namespace pw {

class GameObject;
class Transform;

class Component {
  public:
    virtual ~Component() = default;
    Component& operator=(const Component&) = delete;

    GameObject* gameObject() const { return _gameObject; }
    Transform& transform() const;
    // Expires when the component's object is freed (components go with their object);
    // expired already for a component on no object.
    std::weak_ptr<const void> lifetime() const;

    virtual std::string_view TypeName() const = 0;
    // The key under which `dump-object` shows this component's fields: the engine's own
    // components use short keys ("image", "label", "audioSource"), behaviours their class.
    virtual std::string_view DumpKey() const { return TypeName(); }
    virtual std::unique_ptr<Component> Clone() const = 0;
    virtual void Describe(Describer& d) { (void)d; }
    // Deeper checks of bound content that the content checker runs (an array shorter
    // than the behaviour indexes, say): one line per problem, without the place, which
    // the checker adds. Never called in the running app.
    virtual void CheckContent(std::vector<std::string>& problems) const { (void)problems; }
    // Content the screen handles by design but an author likely did not mean (a quiz
    // word with no picture, which the quiz logs and goes on without): one line each, as
    // above. The checker reports them apart and fails on them only when asked to.
    virtual void CheckContentWarnings(std::vector<std::string>& warnings) const { (void)warnings; }

    // Called when the component's object enters the live scene (a scene built, a tree
    // placed under a live parent) or the component is added to a live object, before any
    // Awake of the object. Engine components settle here what behaviours then change (a
    // rect transform's first layout, so that a behaviour's placement of it counts).
    virtual void OnEnterScene() {}

    // Shorthand for gameObject()->GetComponent<T>().
    template <class T>
    T* GetComponent() const {
        return dynamic_cast<T*>(detail::FindComponent(_gameObject, &detail::IsA<T>));
    }

  protected:
    Component() = default;
    Component(const Component&) {}
    // For a copy constructor: every field `other` describes (not its state) takes other's
    // value, so that a copy lists no field again. Both are of the same type.
    void CopyFieldsFrom(const Component& other);

  private:
    friend class GameObject;
    GameObject* _gameObject = nullptr;
};

// The base a component type derives through, `class Fade final : public Typed<Fade,
// Behaviour>`: its TypeName is the class's own TYPE, and Clone copies it as that class.
template <class Self, class Base>
class Typed : public Base {
  public:
    std::string_view TypeName() const override { return Self::TYPE; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Self>(static_cast<const Self&>(*this));
    }

  protected:
    using Base::Base;
};

}  // namespace pw
