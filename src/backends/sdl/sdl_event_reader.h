// Turns SDL's events into the engine's input for the next frame.
//
//   mouse         the primary pointer (left button), and also one finger (id 0) while
//                 the button is held, so that mouse drags turn models as a finger would;
//   touch         fingers (ids from 1), in reference pixels; SDL's mouse events made up
//                 from touches move the primary pointer but add no second finger;
//   keys          Escape and the Android back key as the back key, Space, letters;
//   window        closing it quits; F11 switches full screen.
// Positions are mapped through the letterbox into reference pixels.
#pragma once

#include <SDL.h>

#include <functional>
#include <map>

#include "backends/sdl/letterbox.h"
#include "platform/input/input.h"

namespace pw {

// What an event asks of the window rather than of the app's input.
enum class WindowRequest { None, Quit, ToggleFullScreen };

class SdlEventReader {
  public:
    static constexpr int MOUSE_FINGER = 0;

    // Whether a screen point (reference pixels) lies over a UI element; touches that
    // begin there are marked so that gestures ignore them. Unset: never.
    std::function<bool(Vector2)> overUi;

    // `box` maps window coordinates (as SDL reports the mouse); `windowWidth` and
    // `windowHeight` scale touch positions, which SDL gives as fractions of the window.
    WindowRequest Handle(const SDL_Event& event, const Letterbox& box, int windowWidth,
                         int windowHeight, InputFrame& next);

  private:
    Touch* FindTouch(InputFrame& next, int fingerId);
    void BeginTouch(InputFrame& next, int fingerId, Vector2 position);
    void MoveTouch(InputFrame& next, int fingerId, Vector2 position);
    void EndTouch(InputFrame& next, int fingerId, Vector2 position);
    int FingerFor(SDL_FingerID sdlFinger);

    std::map<SDL_FingerID, int> _fingers;  // SDL's finger ids to ours, while down
    bool _mouseHeld = false;
};

}  // namespace pw
