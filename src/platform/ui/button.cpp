#include "platform/ui/button.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace pw {

void Button::Describe(Describer& d) {
    d.Field("interactable", interactable);
    d.Field("onClick", onClick);
    d.Op("Click", this, &Button::Click);
}

int Button::AddListener(std::function<void()> listener) {
    _listeners.emplace_back(_nextId, std::move(listener));
    return _nextId++;
}

void Button::RemoveListener(int id) {
    std::erase_if(_listeners, [id](const auto& l) { return l.first == id; });
}

void Button::RemoveAllListeners() {
    _listeners.clear();
}

void Button::Click() {
    if (!interactable || !gameObject() || !gameObject()->activeInHierarchy()) return;
    InvokeAll(onClick, gameObject()->Path());
    // Copied first: a listener may add or remove listeners, or destroy the button's
    // object (which goes only at the end of the frame).
    auto listeners = _listeners;
    for (auto& [id, listener] : listeners) {
        try {
            listener();
        } catch (const std::exception& e) {
            if (Runtime* rt = Runtime::Current())
                rt->ReportError(gameObject()->Path() + ": a click listener threw: " + e.what());
        }
    }
}

void Button::OnPointerClick(const PointerEvent&) {
    Click();
}

}  // namespace pw
