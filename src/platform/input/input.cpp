/*
 * Publishes input a frame at a time: the Input-phase hook copies the gathered state from _next to
 * _current, then strips _next of what lasts one frame. The static queries go through the current
 * runtime's input service.
 */
#include "platform/input/input.h"

#include <cctype>

#include "platform/core/runtime.h"

namespace pw {

// Letters match in either case, the longer names only exactly; on false, key is left untouched.
bool KeyFromName(std::string_view name, Key& key) {
    if (name == "Escape") {
        key = Key::Escape;
        return true;
    }
    if (name == "Space") {
        key = Key::Space;
        return true;
    }
    if (name.size() == 1 && std::isalpha(static_cast<unsigned char>(name[0]))) {
        key = LetterKey(name[0]);
        return true;
    }
    return false;
}

Key LetterKey(char letter) {
    // 'd' gives 'D' - 'A' = 3, so Key::A + 3: the letter keys must stay consecutive and in order.
    int index = std::toupper(static_cast<unsigned char>(letter)) - 'A';
    return static_cast<Key>(static_cast<int>(Key::A) + index);
}

Input::Input(Runtime& runtime)
    : _slot(runtime.Provide(&Services::input, this)),
      _hook(runtime.AddFrameHook(FramePhase::Input, [this](double) { BeginFrame(); })) {}

void Input::BeginFrame() {
    _current = _next;
    // Edges last one frame; what is held, and where the pointer is, carries over.
    _next.keysDown.clear();
    _next.pointerDown = false;
    // Must precede the reset of pointerUp, or a released pointer would stay held.
    if (_next.pointerUp) _next.pointerHeld = false;
    _next.pointerUp = false;
    std::erase_if(_next.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : _next.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
}

void Input::MarkTouchOverUi(int fingerId) {
    // Marking _next too keeps the flag when the next BeginFrame overwrites _current.
    for (auto* frame : {&_current, &_next})
        for (auto& t : frame->touches)
            if (t.fingerId == fingerId) t.beganOverUi = true;
}

namespace {
const InputFrame& Now() {
    // Static, so the returned reference stays valid without a runtime or input service.
    static const InputFrame none;
    Runtime* rt = Runtime::Current();
    return rt && rt->services().input ? rt->services().input->Current() : none;
}
}  // namespace

bool Input::GetKeyDown(Key key) {
    return Now().keysDown.count(key) != 0;
}
bool Input::GetMouseButtonDown(int button) {
    return button == 0 && Now().pointerDown;
}
bool Input::GetMouseButton(int button) {
    return button == 0 && Now().pointerHeld;
}
Vector2 Input::MousePosition() {
    return Now().pointerPosition;
}
int Input::TouchCount() {
    return static_cast<int>(Now().touches.size());
}
Touch Input::GetTouch(int index) {
    const auto& touches = Now().touches;
    return index >= 0 && index < static_cast<int>(touches.size()) ? touches[index] : Touch{};
}

}  // namespace pw
