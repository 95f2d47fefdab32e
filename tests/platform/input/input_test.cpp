/*
 * Checks how state queued through Next() becomes readable from the static getters once
 * Runtime::Frame runs, and how key names map to Key values. The first test steps two frames to
 * separate what lasts one frame from what carries over.
 */
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include "platform/core/runtime.h"

namespace pw {
namespace {

TEST(Input, PressesLastOneFrameAndHeldStateCarriesOver) {
    Runtime rt;
    Input input(rt);
    input.Next().keysDown.insert(Key::Escape);
    input.Next().pointerDown = true;
    input.Next().pointerHeld = true;
    input.Next().pointerPosition = {100, 200};
    // The {5, -3} pair comes back as deltaPosition and the closing true as beganOverUi.
    input.Next().touches.push_back({1, {10, 10}, {5, -3}, TouchPhase::Moved, true});

    rt.Frame(1.0 / 60);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{5, -3}));
    EXPECT_TRUE(Input::GetTouch(0).beganOverUi);

    // Nothing is queued before this second frame, so what is read now is only what the input
    // carried over by itself.
    rt.Frame(1.0 / 60);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_EQ(Input::MousePosition(), (Vector2{100, 200}));
    ASSERT_EQ(Input::TouchCount(), 1);  // the finger is still down, not moving
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{}));
}

TEST(Input, KeysByTheirScriptNames) {
    const std::vector<std::pair<std::string, Key>> good = {{"Escape", Key::Escape},
                                                           {"Space", Key::Space},
                                                           {"a", Key::A},
                                                           {"S", Key::S},
                                                           {"z", Key::Z}};
    for (const auto& [name, key] : good) {
        Key k;
        ASSERT_TRUE(KeyFromName(name, k)) << name;
        EXPECT_EQ(k, key) << name;
    }
    Key k;
    // Letters match in either case ("a" and "S" pass above), but digits, short forms and longer
    // strings are refused.
    for (std::string bad : {"", "Esc", "1", "ab", "F1"})
        EXPECT_FALSE(KeyFromName(bad, k)) << bad;
}

}  // namespace
}  // namespace pw
