// Keys, the primary pointer and touches, as they stand for the current frame.
//
// A backend (or a test) writes what happened into Next(); at the start of each frame the
// runtime fixes it as the frame's state, and the behaviours read it through the static
// facade. Presses are edges: a key or the pointer "went down this frame".
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/subscription.h"

namespace pw {

class Runtime;

enum class Key {
    Escape,
    Space,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z
};

// A key by its script name ("Escape", "Space", a letter in either case).
bool KeyFromName(std::string_view name, Key& key);
Key LetterKey(char letter);  // 'a'..'z' or 'A'..'Z'

enum class TouchPhase { Began, Moved, Stationary, Ended };

struct Touch {
    int fingerId = 0;
    Vector2 position;
    Vector2 deltaPosition;  // movement since the last frame, pixels
    TouchPhase phase = TouchPhase::Began;
    bool beganOverUi = false;  // the touch started over a UI element
};

struct InputFrame {
    std::set<Key> keysDown;
    bool pointerDown = false;  // the primary pointer went down this frame
    bool pointerUp = false;    // ... and came up this frame
    bool pointerHeld = false;
    Vector2 pointerPosition;  // reference pixels, origin at the top left, y down
    std::vector<Touch> touches;
};

class Input {
  public:
    // Takes the runtime's input slot, and its input phase that fixes the next state at
    // the start of every frame, until it goes.
    explicit Input(Runtime& runtime);

    InputFrame& Next() { return _next; }
    const InputFrame& Current() const { return _current; }
    void BeginFrame();
    // Marks the finger's touch as begun over the UI, now and for the rest of its life
    // (the UI does this in the pointer phase of the frame the touch began).
    void MarkTouchOverUi(int fingerId);

    // Facade for the behaviours (the current runtime's input).
    static bool GetKeyDown(Key key);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static Vector2 MousePosition();
    static int TouchCount();
    static Touch GetTouch(int index);

  private:
    InputFrame _next;
    InputFrame _current;
    Subscription _slot;
    Subscription _hook;
};

}  // namespace pw
