// A toggle: on or off. A click (pointer or script) flips it when it is interactable
// and active; a change of value shows or hides its `graphic` (the check mark), then
// makes the content-wired calls of onValueChanged (a boolean operation written
// without an argument receives the new value), then calls the listeners code added.
//
// Fields, in order: isOn, interactable, graphic, onValueChanged.
#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/listeners.h"
#include "platform/ui/persistent_call.h"
#include "platform/ui/pointer_click_handler.h"

namespace pw {

class Graphic;

class Toggle final : public Typed<Toggle, Component>, public PointerClickHandler {
  public:
    static constexpr std::string_view TYPE = "Toggle";

    bool isOn = false;
    bool interactable = true;
    Graphic* graphic = nullptr;
    std::vector<PersistentCall> onValueChanged;

    Toggle() = default;
    Toggle(const Toggle& other) : Typed(other), PointerClickHandler() { CopyFieldsFrom(other); }

    std::string_view DumpKey() const override { return "toggle"; }
    void Describe(Describer& d) override;

    // Told each new value (listeners.h): while `owner` lives, or, without an owner,
    // for as long as the toggle lives.
    int AddListener(const Component& owner, std::function<void(bool)> listener) {
        return _listeners.Add(owner, std::move(listener));
    }
    int AddListener(std::function<void(bool)> listener) {
        return _listeners.Add(std::move(listener));
    }
    void RemoveAllListeners() { _listeners.Clear(); }

    // Sets the value; when it changes, the graphic follows and everyone is told.
    void SetIsOn(bool on);
    // Sets the value and the graphic, telling no one.
    void SetIsOnWithoutNotify(bool on);
    // Flips the value as the pointer would (only when interactable and active).
    void Click();
    void OnPointerClick(const PointerEvent& event) override;
    // Shows or hides the graphic as the value says (the UI does this every frame, so
    // that a value set straight into the field shows too).
    void ShowGraphic();

  private:
    Listeners<bool> _listeners;
};

}  // namespace pw
