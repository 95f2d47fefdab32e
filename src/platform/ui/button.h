// A button: clicked by the pointer (pointer_click_handler.h) or by a script's `click`,
// it makes its content-wired calls (onClick, in order) and then calls the listeners
// that code added, in the order they were added, if it is interactable and active.
// Listeners added by code are not copied with the button: each copy of a template
// wires its own.
//
// Fields, in order: interactable, onClick.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/listeners.h"
#include "platform/ui/persistent_call.h"
#include "platform/ui/pointer_click_handler.h"

namespace pw {

class Button final : public Typed<Button, Component>, public PointerClickHandler {
  public:
    static constexpr std::string_view TYPE = "Button";

    bool interactable = true;
    std::vector<PersistentCall> onClick;

    Button() = default;
    Button(const Button& other) : Typed(other), PointerClickHandler() { CopyFieldsFrom(other); }

    std::string_view DumpKey() const override { return "button"; }
    void Describe(Describer& d) override;

    // Called on each click (listeners.h): while `owner` lives (a behaviour passes
    // itself), or, without an owner, for as long as the button lives.
    int AddListener(const Component& owner, std::function<void()> listener) {
        return _listeners.Add(owner, std::move(listener));
    }
    int AddListener(std::function<void()> listener) { return _listeners.Add(std::move(listener)); }
    void RemoveListener(int id) { _listeners.Remove(id); }
    void RemoveAllListeners() { _listeners.Clear(); }
    std::size_t listenerCount() const { return _listeners.size(); }

    // Clicks the button as the pointer would: nothing happens unless it is interactable
    // and its object is active in the hierarchy.
    void Click();
    void OnPointerClick(const PointerEvent& event) override;

  private:
    Listeners<> _listeners;
};

}  // namespace pw
