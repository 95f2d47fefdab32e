/*
 * Drives the virtual desk with made-up SDL mouse events and checks where the cards end up. Takes
 * tells whether the desk claims an event, and the result of a drag is read from the image targets
 * after the next frame. One test drags a card from the tray into the view and back; the other lays
 * UI over the tray and expects the press to be left alone.
 */
#include "backends/sdl/virtual_desk.h"

#include "platform/ui/ui_fixture.h"

#include <gtest/gtest.h>

#include "platform/ar/image_target.h"
#include "platform/ar/image_target_tracker.h"
#include "platform/core/runtime.h"
#include "platform/space/camera.h"
#include "platform/ui/ui_system.h"

namespace pw {
namespace {

// SDL_Event is a union, so the position must go into the member that matches the type: motion for
// moves, button for presses and releases.
SDL_Event Mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    return e;
}

TEST(VirtualDesk, ACardDraggedIntoTheViewIsShownThereAndDraggedBackIsNot) {
    Runtime rt;
    SimulatedCamera device;
    ImageTargetTracker tracker(rt, device);
    auto cam = std::make_unique<GameObject>("ARCamera");
    cam->AddComponent<Camera>()->mainCamera = true;
    rt.AddRoot(std::move(cam));
    std::vector<ImageTarget*> cards;
    for (const char* name : {"CardA", "CardB"}) {
        auto o = std::make_unique<GameObject>(name);
        cards.push_back(o->AddComponent<ImageTarget>());
        rt.AddRoot(std::move(o));
    }
    rt.Frame(1.0 / 60);
    VirtualDesk desk;
    const Letterbox box;  // the window is the reference screen
    ASSERT_TRUE(desk.Active(&rt));

    // The tray holds two cards, centred: A's middle is at x 640 - 58, y 660.
    EXPECT_FALSE(desk.Takes(&rt, Mouse(SDL_MOUSEBUTTONDOWN, 100, 300), box)) << "not a card";
    ASSERT_TRUE(desk.Takes(&rt, Mouse(SDL_MOUSEBUTTONDOWN, 582, 660), box));
    EXPECT_TRUE(desk.Takes(&rt, Mouse(SDL_MOUSEMOTION, 600, 400), box));
    // The release point is the middle of the 1280 x 720 reference screen, which is why the card is
    // expected at x 0.
    EXPECT_TRUE(desk.Takes(&rt, Mouse(SDL_MOUSEBUTTONUP, 640, 360), box));
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(cards[0]->isShown());
    EXPECT_FALSE(cards[1]->isShown());
    Vector3 p = cards[0]->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-4f);  // let go in the middle: straight ahead
    EXPECT_NEAR(p.z, 1, 1e-4f);

    // Picked up in the view and put back in the tray.
    ASSERT_TRUE(desk.Takes(&rt, Mouse(SDL_MOUSEBUTTONDOWN, 650, 370), box));
    EXPECT_TRUE(desk.Takes(&rt, Mouse(SDL_MOUSEBUTTONUP, 650, 680), box));
    rt.Frame(1.0 / 60);
    EXPECT_FALSE(cards[0]->isShown());
    // The release before this one ended the drag, so the same event sent again is no longer
    // claimed.
    EXPECT_FALSE(desk.Takes(&rt, Mouse(SDL_MOUSEBUTTONUP, 650, 680), box)) << "no drag left";
}

TEST(VirtualDesk, UiOverACardGetsThePress) {
    test::UiFixture f;
    SimulatedCamera device;
    ImageTargetTracker tracker(f.rt, device);
    auto card = std::make_unique<GameObject>("CardA");
    card->AddComponent<ImageTarget>();
    f.rt.AddRoot(std::move(card));
    // The image covers the whole screen, and with it the middle of the tray, where a lone card
    // lies.
    test::UiFixture::AddImage(f.canvas, "Dimmer", {0, 0, 1280, 720});
    f.rt.Frame(test::DT);
    VirtualDesk desk;
    EXPECT_FALSE(desk.Takes(&f.rt, Mouse(SDL_MOUSEBUTTONDOWN, 640, 660), Letterbox{}));
}

}  // namespace
}  // namespace pw
