#include "platform/ui/button.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace pw {

void Button::Describe(Describer& d) {
    d.Field("interactable", interactable);
    d.Field("onClick", onClick);
    d.Op("Click", this, &Button::Click);
}

void Button::Click() {
    if (!interactable || !gameObject() || !gameObject()->activeInHierarchy()) return;
    InvokeAll(onClick, gameObject()->Path());
    // A listener may destroy the button's object, which goes only at the end of the frame.
    _listeners.Call([this](const std::string& what) {
        if (Runtime* rt = Runtime::Current())
            rt->ReportError(gameObject()->Path() + ": a click listener threw: " + what);
    });
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace pw
