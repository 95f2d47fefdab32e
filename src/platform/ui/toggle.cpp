/*
 * Keeps a toggle's value, its graphic and its observers in step. Click flips the value through
 * SetIsOn, which sets the value and the graphic before it calls anyone, so callbacks read the new
 * state.
 */
#include "platform/ui/toggle.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/ui/graphic.h"

namespace pw {

void Toggle::Describe(Describer& d) {
    d.Field("isOn", isOn);
    d.Field("interactable", interactable);
    d.Field("graphic", graphic);
    d.Field("onValueChanged", onValueChanged);
    d.Op("SetIsOn", this, &Toggle::SetIsOn);
    d.Op("Click", this, &Toggle::Click);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    // Without this return, a listener that sets the value it has just been told would start the
    // calls again without end.
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    std::string owner = gameObject() ? gameObject()->Path() : std::string(TYPE);
    InvokeAll(onValueChanged, owner, OperationArg(on));
    _listeners.Call(
        [&owner](const std::string& what) {
            if (Runtime* rt = Runtime::Current())
                rt->ReportError(owner + ": a value listener threw: " + what);
        },
        on);
}

void Toggle::Click() {
    if (!interactable || !gameObject() || !gameObject()->activeInHierarchy()) return;
    SetIsOn(!isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace pw
