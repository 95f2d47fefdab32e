/*
 * Folds SDL events, one per Handle call, into the InputFrame being built, and hands back what
 * concerns the window as a WindowRequest. Mouse and finger events meet in the same three steps,
 * BeginTouch, MoveTouch and EndTouch, which edit the frame's touch list in place. Which fingers
 * and whether the mouse button are down is remembered between calls, but the touches themselves
 * live only in the frame, so a move or release takes effect only if the frame passed in still
 * holds that touch. Events must arrive in the order they happened.
 */
#include "backends/sdl/sdl_event_reader.h"

#include <algorithm>

namespace pw {

namespace {

bool KeyFor(SDL_Keycode code, Key& key) {
    if (code == SDLK_ESCAPE || code == SDLK_AC_BACK) {
        key = Key::Escape;
        return true;
    }
    if (code == SDLK_SPACE) {
        key = Key::Space;
        return true;
    }
    // SDL's letter keycodes run in alphabetical order without gaps, so the offset from SDLK_a
    // picks the letter: SDLK_c is 2 past it and gives 'c'.
    if (code >= SDLK_a && code <= SDLK_z) {
        key = LetterKey(static_cast<char>('a' + (code - SDLK_a)));
        return true;
    }
    return false;
}

}  // namespace

// Ended touches are passed over because ids are reused: if finger 1 lifts and another lands within
// one frame, the list holds two entries with id 1, and later moves must reach the live one. The
// pointer is good only until the list next grows.
Touch* SdlEventReader::FindTouch(InputFrame& next, int fingerId) {
    for (auto& t : next.touches)
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended) return &t;
    return nullptr;
}

void SdlEventReader::BeginTouch(InputFrame& next, int fingerId, Vector2 position) {
    Touch t;
    t.fingerId = fingerId;
    t.position = position;
    t.phase = TouchPhase::Began;
    // Decided once, where the touch lands; dragging on or off the UI later does not change it.
    t.beganOverUi = overUi && overUi(position);
    next.touches.push_back(t);
}

void SdlEventReader::MoveTouch(InputFrame& next, int fingerId, Vector2 position) {
    Touch* t = FindTouch(next, fingerId);
    if (!t) return;
    // Adds up all moves in the frame, so it must come before position is overwritten: x going 10,
    // 14, 19 gives 4 + 5 = 9.
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    // A finger that went down this frame reads as Began until the next.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void SdlEventReader::EndTouch(InputFrame& next, int fingerId, Vector2 position) {
    Touch* t = FindTouch(next, fingerId);
    if (!t) return;
    t->deltaPosition = t->deltaPosition + (position - t->position);
    t->position = position;
    // This replaces even Began, so a tap that starts and ends within one frame reads as Ended
    // alone.
    t->phase = TouchPhase::Ended;
}

int SdlEventReader::FingerFor(SDL_FingerID sdlFinger) {
    if (auto it = _fingers.find(sdlFinger); it != _fingers.end()) return it->second;
    // The smallest id from 1 that no finger holds, so ids stay small and reused.
    int id = MOUSE_FINGER + 1;
    // With ids 1 and 3 held, a new finger gets 2.
    while (std::any_of(_fingers.begin(), _fingers.end(),
                       [id](const auto& entry) { return entry.second == id; }))
        ++id;
    _fingers[sdlFinger] = id;
    return id;
}

WindowRequest SdlEventReader::Handle(const SDL_Event& event, const Letterbox& box, int windowWidth,
                                     int windowHeight, InputFrame& next) {
    // A touch at x = 0.5 in a window 1280 wide becomes 640, the same units as the mouse, before
    // the letterbox is applied.
    auto touchPoint = [&](float x, float y) {
        return box.ToReference(
            {x * static_cast<float>(windowWidth), y * static_cast<float>(windowHeight)});
    };
    switch (event.type) {
        case SDL_QUIT:
            return WindowRequest::Quit;
        case SDL_KEYDOWN: {
            // Without this, holding F11 would keep switching full screen back and forth.
            if (event.key.repeat) break;
            if (event.key.keysym.sym == SDLK_F11) return WindowRequest::ToggleFullScreen;
            Key key;
            if (KeyFor(event.key.keysym.sym, key)) next.keysDown.insert(key);
            break;
        }
        case SDL_MOUSEBUTTONDOWN: {
            if (event.button.button != SDL_BUTTON_LEFT) break;
            Vector2 p = box.ToReference(
                {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            next.pointerDown = true;
            next.pointerHeld = true;
            next.pointerPosition = p;
            if (event.button.which != SDL_TOUCH_MOUSEID && !_mouseHeld) {
                _mouseHeld = true;
                BeginTouch(next, MOUSE_FINGER, p);
            }
            break;
        }
        case SDL_MOUSEBUTTONUP: {
            if (event.button.button != SDL_BUTTON_LEFT) break;
            Vector2 p = box.ToReference(
                {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            next.pointerUp = true;
            next.pointerPosition = p;
            if (event.button.which != SDL_TOUCH_MOUSEID && _mouseHeld) {
                _mouseHeld = false;
                EndTouch(next, MOUSE_FINGER, p);
            }
            break;
        }
        case SDL_MOUSEMOTION: {
            Vector2 p = box.ToReference(
                {static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
            next.pointerPosition = p;
            if (event.motion.which != SDL_TOUCH_MOUSEID && _mouseHeld)
                MoveTouch(next, MOUSE_FINGER, p);
            break;
        }
        case SDL_FINGERDOWN:
            BeginTouch(next, FingerFor(event.tfinger.fingerId),
                       touchPoint(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERMOTION:
            // Looked up rather than passed to FingerFor, so motion from a finger whose press never
            // came here does not claim an id.
            if (auto it = _fingers.find(event.tfinger.fingerId); it != _fingers.end())
                MoveTouch(next, it->second, touchPoint(event.tfinger.x, event.tfinger.y));
            break;
        case SDL_FINGERUP:
            if (auto it = _fingers.find(event.tfinger.fingerId); it != _fingers.end()) {
                EndTouch(next, it->second, touchPoint(event.tfinger.x, event.tfinger.y));
                _fingers.erase(it);
            }
            break;
        default:
            break;
    }
    return WindowRequest::None;
}

}  // namespace pw
