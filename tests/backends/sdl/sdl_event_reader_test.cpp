/*
 * Feeds hand-made SDL events to one reader and checks what Handle leaves in the input frame and
 * which window request it returns. The small helpers build an event and pass it on through Feed,
 * so reader, frame and letterbox carry over from one event to the next. Nothing here clears the
 * frame in between: a test that needs a new frame edits the touches itself.
 */
#include "backends/sdl/sdl_event_reader.h"

#include <gtest/gtest.h>

namespace pw {
namespace {

// Events as SDL delivers them, in a window twice the reference size (scale 2).
struct Reader {
    SdlEventReader reader;
    InputFrame next;
    Letterbox box = Letterbox::Fit(2560, 1440);

    // The sizes must match the ones box was fitted to: the expected positions below count on a
    // plain halving, such as 200 to 100, with no bars to subtract.
    WindowRequest Feed(const SDL_Event& e) { return reader.Handle(e, box, 2560, 1440, next); }
    // SDL_Event is a union, so a motion must be filled through motion and a press or release
    // through button.
    WindowRequest Mouse(Uint32 type, int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.x = x;
            e.motion.y = y;
            e.motion.which = which;
        } else {
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
            e.button.which = which;
        }
        return Feed(e);
    }
    // SDL gives finger positions as fractions of the window: x 0.5 is pixel 1280 of 2560, which
    // the letterbox turns into 640.
    WindowRequest Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return Feed(e);
    }
    WindowRequest KeyDown(SDL_Keycode code, Uint8 repeat = 0) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.repeat = repeat;
        return Feed(e);
    }
};

TEST(SdlEventReader, TheMouseIsThePrimaryPointerAndOneFinger) {
    Reader r;
    r.Mouse(SDL_MOUSEBUTTONDOWN, 200, 400);
    EXPECT_TRUE(r.next.pointerDown);
    EXPECT_TRUE(r.next.pointerHeld);
    EXPECT_EQ(r.next.pointerPosition, (Vector2{100, 200}));  // reference pixels
    ASSERT_EQ(r.next.touches.size(), 1u);
    EXPECT_EQ(r.next.touches[0].fingerId, SdlEventReader::MOUSE_FINGER);
    EXPECT_EQ(r.next.touches[0].phase, TouchPhase::Began);

    r.Mouse(SDL_MOUSEMOTION, 260, 420);
    EXPECT_EQ(r.next.touches[0].phase, TouchPhase::Began);  // until the next frame
    // Measured from the press: (260 - 200) / 2 and (420 - 400) / 2.
    EXPECT_EQ(r.next.touches[0].deltaPosition, (Vector2{30, 10}));
    r.next.touches[0].phase = TouchPhase::Stationary;  // as the frame leaves it
    r.next.touches[0].deltaPosition = {};
    r.Mouse(SDL_MOUSEMOTION, 280, 420);
    EXPECT_EQ(r.next.touches[0].phase, TouchPhase::Moved);
    // Counted from the last position, 260, and not from the press at 200, so clearing the delta
    // must not lose where the finger was.
    EXPECT_EQ(r.next.touches[0].deltaPosition, (Vector2{10, 0}));

    r.Mouse(SDL_MOUSEBUTTONUP, 280, 420);
    EXPECT_TRUE(r.next.pointerUp);
    EXPECT_EQ(r.next.touches[0].phase, TouchPhase::Ended);
}

TEST(SdlEventReader, MovingWithoutTheButtonMovesOnlyThePointer) {
    Reader r;
    r.Mouse(SDL_MOUSEMOTION, 100, 100);
    EXPECT_EQ(r.next.pointerPosition, (Vector2{50, 50}));
    EXPECT_TRUE(r.next.touches.empty());
    EXPECT_FALSE(r.next.pointerDown);
}

TEST(SdlEventReader, TouchesAreFingersAndTheirMouseEchoAddsNoSecondFinger) {
    Reader r;
    r.Finger(SDL_FINGERDOWN, 7001, 0.5f, 0.25f);
    // SDL's mouse event made from the same touch.
    r.Mouse(SDL_MOUSEBUTTONDOWN, 1280, 360, SDL_TOUCH_MOUSEID);
    r.Finger(SDL_FINGERDOWN, 7002, 0.75f, 0.5f);
    ASSERT_EQ(r.next.touches.size(), 2u);
    EXPECT_EQ(r.next.touches[0].fingerId, 1);
    EXPECT_EQ(r.next.touches[0].position, (Vector2{640, 180}));
    EXPECT_EQ(r.next.touches[1].fingerId, 2);
    EXPECT_TRUE(r.next.pointerDown);  // the echo still presses the primary pointer

    r.Finger(SDL_FINGERMOTION, 7002, 0.75f, 0.75f);
    // A quarter of the height: 0.25 * 1440 / 2.
    EXPECT_EQ(r.next.touches[1].deltaPosition, (Vector2{0, 180}));
    r.Finger(SDL_FINGERUP, 7001, 0.5f, 0.25f);
    EXPECT_EQ(r.next.touches[0].phase, TouchPhase::Ended);
    // A new finger takes the smallest free id.
    r.next.touches.erase(r.next.touches.begin());
    // 7001 had id 1 and its entry is gone, while 7002 still holds 2.
    r.Finger(SDL_FINGERDOWN, 7003, 0.1f, 0.1f);
    EXPECT_EQ(r.next.touches.back().fingerId, 1);
}

TEST(SdlEventReader, ATouchThatBeginsOverTheUiIsMarked) {
    Reader r;
    // The callback is asked in reference pixels: the first finger is at 0.25 * 2560 / 2 = 320, the
    // second at 960. In window pixels the first would be at 640 and miss the limit.
    r.reader.overUi = [](Vector2 p) { return p.x < 640; };
    r.Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f);
    r.Finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f);
    EXPECT_TRUE(r.next.touches[0].beganOverUi);
    EXPECT_FALSE(r.next.touches[1].beganOverUi);
}

TEST(SdlEventReader, KeysAndWindowRequests) {
    struct Case {
        SDL_Keycode code;
        bool down;
        Key key;
    };
    const Case cases[] = {
        {SDLK_ESCAPE, true, Key::Escape}, {SDLK_AC_BACK, true, Key::Escape},
        {SDLK_SPACE, true, Key::Space},   {SDLK_s, true, Key::S},
        {SDLK_c, true, Key::C},           {SDLK_RETURN, false, Key::Escape},
    };
    for (const Case& c : cases) {
        // A fresh reader for each key, since a press stays in keysDown and an earlier Escape would
        // hide a broken later row.
        Reader r;
        EXPECT_EQ(r.KeyDown(c.code), WindowRequest::None);
        EXPECT_EQ(r.next.keysDown.count(c.key) == 1, c.down) << SDL_GetKeyName(c.code);
    }
    Reader r;
    r.KeyDown(SDLK_ESCAPE, 1);  // a held key's repeats are not presses
    EXPECT_TRUE(r.next.keysDown.empty());
    EXPECT_EQ(r.KeyDown(SDLK_F11), WindowRequest::ToggleFullScreen);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_EQ(r.Feed(quit), WindowRequest::Quit);
}

}  // namespace
}  // namespace pw
