/*
 * Copies an object tree and puts the copy into the live forest or under a parent. CloneTree works
 * in two passes that share a CopyMap: CopyObject duplicates objects and components and records
 * each original with its copy, then RemapTree rewrites the fields that components describe.
 * Instantiate attaches the result only after both passes.
 */
#include "platform/core/template.h"

#include <unordered_map>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace pw {

namespace {

class CopyMap final : public Remapper {
  public:
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;

    GameObject* Map(GameObject* original) const override {
        auto it = objects.find(original);
        // A pointer to something outside the copied tree, or nullptr, has no entry and comes back
        // as it is, so the copy refers to the same outside object as the original.
        return it == objects.end() ? original : it->second;
    }
    Component* Map(Component* original) const override {
        auto it = components.find(original);
        return it == components.end() ? original : it->second;
    }
};

class RemapFields final : public Describer {
  public:
    explicit RemapFields(const Remapper& map) : _map(map) {}

  protected:
    void OnField(std::string_view, FieldAccess& field) override { field.Remap(_map); }

  private:
    const Remapper& _map;
};

std::unique_ptr<GameObject> CopyObject(const GameObject& original, CopyMap& map) {
    auto copy = std::make_unique<GameObject>(original.name());
    map.objects[&original] = copy.get();
    copy->SetActive(original.activeSelf());
    copy->transform().localPosition = original.transform().localPosition;
    copy->transform().localRotation = original.transform().localRotation;
    copy->transform().localScale = original.transform().localScale;
    for (const auto& component : original.components()) {
        Component* c = copy->AddComponent(component->Clone());
        map.components[component.get()] = c;
    }
    for (const auto& child : original.children())
        copy->AddChild(CopyObject(*child, map));
    return copy;
}

void RemapTree(GameObject& object, const Remapper& map) {
    RemapFields remap(map);
    for (const auto& component : object.components())
        component->Describe(remap);
    for (const auto& child : object.children())
        RemapTree(*child, map);
}

}  // namespace

std::unique_ptr<GameObject> CloneTree(const GameObject& original) {
    CopyMap map;
    auto copy = CopyObject(original, map);
    // Needs the complete map: a field in the first child may point to the second child, which has
    // no entry until CopyObject has returned.
    RemapTree(*copy, map);
    return copy;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
    auto copy = CloneTree(original);
    if (parent) return parent->AddChild(std::move(copy));
    Runtime* rt = Runtime::Current();
    // For an active copy, AddRoot runs Awake and OnEnable before it returns. With no current
    // runtime the copy is freed here.
    return rt ? rt->AddRoot(std::move(copy)) : nullptr;
}

GameObject* Instantiate(const Template& tmpl, GameObject* parent) {
    if (!tmpl) return nullptr;
    return Instantiate(*tmpl.root(), parent);
}

}  // namespace pw
