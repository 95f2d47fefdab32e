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

int Toggle::AddListener(std::function<void(bool)> listener) {
    _listeners.emplace_back(_nextId, std::move(listener));
    return _nextId++;
}

void Toggle::RemoveAllListeners() {
    _listeners.clear();
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->SetEnabled(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn = on;
    ShowGraphic();
}

void Toggle::SetIsOn(bool on) {
    if (on == isOn) return;
    SetIsOnWithoutNotify(on);
    std::string owner = gameObject() ? gameObject()->Path() : std::string(TYPE);
    InvokeAll(onValueChanged, owner, OperationArg(on));
    auto listeners = _listeners;
    for (auto& [id, listener] : listeners) {
        try {
            listener(on);
        } catch (const std::exception& e) {
            if (Runtime* rt = Runtime::Current())
                rt->ReportError(owner + ": a value listener threw: " + e.what());
        }
    }
}

void Toggle::Click() {
    if (!interactable || !gameObject() || !gameObject()->activeInHierarchy()) return;
    SetIsOn(!isOn);
}

void Toggle::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace pw
