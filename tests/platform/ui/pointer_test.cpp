/*
 * These tests feed pointer and touch input through the fixture and check which element reacts. A
 * press is matched against canvases by sorting order, then against the elements drawn on top, and
 * bubbles up to a parent that handles it; the click comes on release if the pointer is still over
 * the pressed element. Toggle and ScrollRect build on the same path. Input set through Next()
 * takes effect when a frame runs, so gestures that last several frames are written as one Frame
 * call per step.
 */
#include <gtest/gtest.h>

#include "platform/ui/pointer_click_handler.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/toggle.h"
#include "ui_fixture.h"

namespace pw {
namespace {

using test::DT;
using test::UiFixture;

TEST(Pointer, APressGoesToTheTopmostActiveElementThatTakesIt) {
    struct Case {
        const char* what;
        // Changes the common scene before the tap. The lambdas capture nothing, so they convert to
        // plain function pointers.
        void (*arrange)(Button* below, Button* above, Image* cover);
        int belowClicks, aboveClicks;
    };
    const Case cases[] = {
        {"the later sibling is on top", [](Button*, Button*, Image*) {}, 0, 1},
        {"an inactive element takes nothing",
         [](Button*, Button* above, Image*) { above->gameObject()->SetActive(false); }, 1, 0},
        {"a button that is not interactable still takes the press",
         [](Button*, Button* above, Image*) { above->interactable = false; }, 0, 0},
        {"a graphic that is no raycast target lets the press through",
         [](Button*, Button* above, Image*) {
             above->GetComponent<Image>()->raycastTarget = false;
         },
         1, 0},
        {"a plain image on top blocks everything below it",
         [](Button*, Button*, Image* cover) { cover->gameObject()->SetActive(true); }, 0, 0},
        {"a disabled image catches nothing",
         [](Button*, Button*, Image* cover) {
             cover->gameObject()->SetActive(true);
             cover->SetEnabled(false);
         },
         0, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        UiFixture f;
        int below = 0, above = 0;
        Button* b1 = UiFixture::AddButton(f.canvas, "Below", {100, 100, 200, 100}, &below);
        Button* b2 = UiFixture::AddButton(f.canvas, "Above", {150, 120, 200, 100}, &above);
        Image* cover = UiFixture::AddImage(f.canvas, "Dimmer", {0, 0, 1280, 720});
        // The cover would block both buttons, so it stays inactive except in the cases that switch
        // it on.
        cover->gameObject()->SetActive(false);
        c.arrange(b1, b2, cover);
        // The point lies in both buttons: "Below" spans x 100 to 300 and y 100 to 200, "Above" x
        // 150 to 350 and y 120 to 220. Which one counts the click therefore depends on the
        // arrangement alone.
        f.Tap({200, 150});
        EXPECT_EQ(below, c.belowClicks);
        EXPECT_EQ(above, c.aboveClicks);
    }
}

TEST(Pointer, ThePressBubblesToTheNearestParentWithAHandler) {
    UiFixture f;
    int clicks = 0;
    Button* b = UiFixture::AddButton(f.canvas, "Button", {100, 100, 200, 100}, &clicks);
    // A label-like child covering the button, with no handler of its own.
    UiFixture::AddImage(b->gameObject(), "Icon", {0, 0, 50, 50});
    // The icon starts at the button's top-left corner and spans 100 to 150 both ways, so the tap
    // hits the icon first and has to climb to the button.
    f.Tap({120, 120});
    EXPECT_EQ(clicks, 1);
}

TEST(Pointer, CanvasesTakeThePointerBySortingOrder) {
    UiFixture f;
    GameObject* front = f.AddCanvas("Front", 5);
    GameObject* back = f.AddCanvas("Back", -1);  // later in the hierarchy, lower order
    int frontClicks = 0, backClicks = 0;
    UiFixture::AddButton(front, "F", {0, 0, 100, 100}, &frontClicks);
    UiFixture::AddButton(back, "B", {0, 0, 100, 100}, &backClicks);
    f.Tap({50, 50});
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);

    // With the front canvas disabled, the same tap falls through to the one behind it.
    front->GetComponent<Canvas>()->SetEnabled(false);
    f.Tap({50, 50});
    EXPECT_EQ(backClicks, 1);
}

TEST(Pointer, AClickNeedsTheReleaseOverThePressedElement) {
    UiFixture f;
    int a = 0, b = 0;
    UiFixture::AddButton(f.canvas, "A", {0, 0, 100, 100}, &a);
    UiFixture::AddButton(f.canvas, "B", {200, 0, 100, 100}, &b);
    f.input.Next().pointerPosition = {50, 50};
    f.input.Next().pointerDown = f.input.Next().pointerHeld = true;
    f.rt.Frame(DT);
    EXPECT_EQ(a, 0);  // nothing on the press alone
    // The release lands inside B while the press was on A, so neither button may count a click.
    f.input.Next().pointerPosition = {250, 50};
    f.input.Next().pointerUp = true;
    f.rt.Frame(DT);
    EXPECT_EQ(a + b, 0);

    // Down and up in one frame is a click in that frame.
    f.input.Next().pointerPosition = {250, 50};
    f.input.Next().pointerDown = f.input.Next().pointerUp = true;
    f.rt.Frame(DT);
    EXPECT_EQ(b, 1);
}

// Keeps the position of each click it receives. It has no graphic of its own and relies on the
// Image on the same object to catch the press.
class ClickRecorder final : public Behaviour, public PointerClickHandler {
  public:
    static constexpr std::string_view TYPE = "ClickRecorder";
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<ClickRecorder>(*this);
    }
    void OnPointerClick(const PointerEvent& e) override { positions.push_back(e.position); }
    std::vector<Vector2> positions;
};

TEST(Pointer, BehavioursReceiveClicksOnlyWhileEnabled) {
    UiFixture f;
    Image* image = UiFixture::AddImage(f.canvas, "Text", {0, 0, 300, 100});
    auto* rec = image->gameObject()->AddComponent<ClickRecorder>();
    f.Tap({10, 20});
    ASSERT_EQ(rec->positions.size(), 1u);
    EXPECT_EQ(rec->positions[0], (Vector2{10, 20}));
    // Only the recorder is disabled; the image still catches the tap, so the missing click is due
    // to the handler's own state.
    rec->SetEnabled(false);
    f.Tap({10, 20});
    EXPECT_EQ(rec->positions.size(), 1u);
}

TEST(Pointer, ATouchRemembersWhetherItBeganOverTheUi) {
    UiFixture f;
    UiFixture::AddImage(f.canvas, "Panel", {0, 0, 100, 100});
    // Both touches begin in the same frame, one inside the 100 x 100 panel and one outside it, so
    // the flag has to be worked out per touch.
    f.input.Next().touches = {Touch{1, {50, 50}, {}, TouchPhase::Began, false},
                              Touch{2, {600, 600}, {}, TouchPhase::Began, false}};
    f.rt.Frame(DT);
    EXPECT_TRUE(Input::GetTouch(0).beganOverUi);
    EXPECT_FALSE(Input::GetTouch(1).beganOverUi);

    // The flag stays with the touch as it moves off the UI.
    f.input.Next().touches[0].position = {900, 500};
    f.input.Next().touches[0].phase = TouchPhase::Moved;
    f.rt.Frame(DT);
    EXPECT_TRUE(Input::GetTouch(0).beganOverUi);
}

TEST(Toggle, AClickFlipsItAndEveryoneHearsTheNewValue) {
    UiFixture f;
    Image* box = UiFixture::AddImage(f.canvas, "Toggle", {0, 0, 100, 100});
    Image* check = UiFixture::AddImage(box->gameObject(), "Check", {0, 0, 100, 100});
    auto* toggle = box->gameObject()->AddComponent<Toggle>();
    toggle->graphic = check;
    std::vector<bool> heard;
    toggle->AddListener([&](bool on) { heard.push_back(on); });
    f.rt.Frame(DT);
    // The toggle starts off, so the first frame hides the check mark without any click.
    EXPECT_FALSE(check->enabled());  // the check mark follows the value from the start

    f.Tap({50, 50});
    EXPECT_TRUE(toggle->isOn);
    EXPECT_TRUE(check->enabled());
    // The check mark is now visible and covers the box, so this press lands on it and reaches the
    // toggle by bubbling to the parent.
    f.Tap({50, 50});
    EXPECT_FALSE(toggle->isOn);
    EXPECT_EQ(heard, (std::vector<bool>{true, false}));

    toggle->interactable = false;
    f.Tap({50, 50});
    EXPECT_FALSE(toggle->isOn);
    // Sets the value without calling the listeners, so the list keeps its two entries from the
    // clicks.
    toggle->SetIsOnWithoutNotify(true);
    EXPECT_EQ(heard.size(), 2u);
}

TEST(ScrollRect, NormalisedPositionOneShowsTheTopOfTheContent) {
    UiFixture f;
    GameObject* view = UiFixture::AddElement(f.canvas, "View", {100, 100, 400, 400});
    auto* scroll = view->AddComponent<ScrollRect>();
    GameObject* content = UiFixture::AddElement(view, "Content", {0, 0, 400, 1000});
    // The content is 1000 high in a 400 high view, which leaves 600 to scroll. Position 1 puts its
    // top at the view's top, y = 100; 0 puts its bottom at the view's bottom, y = 500; 0.5 moves
    // it up by 300.
    scroll->content = content->GetComponent<RectTransform>();
    int clicks = 0;
    UiFixture::AddButton(content, "Row", {0, 450, 400, 100}, &clicks);

    f.rt.Frame(DT);
    EXPECT_FLOAT_EQ(scroll->content->ScreenRect().y, 100);
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(scroll->content->ScreenRect().yMax(), 500);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(scroll->content->ScreenRect().y, 100 - 300);
    // Values outside 0 to 1 are clamped, so 7 ends as 1.
    scroll->SetVerticalNormalizedPosition(7);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 1);

    // At the top the row lies on the screen but below the viewport: clipped, it takes
    // no press. Half-way down it shows.
    scroll->SetVerticalNormalizedPosition(1);
    // At the top the row spans y 550 to 650, past the view's bottom edge at 500. At 0.5 it spans
    // 250 to 350, where the second tap finds it.
    f.Tap({200, 600});
    EXPECT_EQ(clicks, 0);
    scroll->SetVerticalNormalizedPosition(0.5f);
    f.Tap({200, 300});
    EXPECT_EQ(clicks, 1);
}

TEST(ScrollRect, DraggingScrollsAndClicksNothing) {
    UiFixture f;
    GameObject* view = UiFixture::AddElement(f.canvas, "View", {0, 0, 400, 400});
    auto* scroll = view->AddComponent<ScrollRect>();
    view->AddComponent<Image>();
    GameObject* content = UiFixture::AddElement(view, "Content", {0, 0, 400, 1000});
    scroll->content = content->GetComponent<RectTransform>();
    int clicks = 0;
    UiFixture::AddButton(content, "Row", {0, 0, 400, 400}, &clicks);
    // Starts at the top, so that the drag has the whole range below it.
    scroll->SetVerticalNormalizedPosition(1);

    // Press, move and release each get their own frame, so the move is seen as a drag while the
    // button is pressed.
    f.input.Next().pointerPosition = {200, 300};
    f.input.Next().pointerDown = f.input.Next().pointerHeld = true;
    f.rt.Frame(DT);
    f.input.Next().pointerPosition = {200, 0};  // 300 pixels up: half of the 600 range
    f.rt.Frame(DT);
    f.input.Next().pointerUp = true;
    f.rt.Frame(DT);
    EXPECT_FLOAT_EQ(scroll->verticalNormalizedPosition, 0.5f);
    // After scrolling by 300 the row spans y -300 to 100, so the release at y = 0 is still over
    // the pressed button. It is the drag that cancels the click, not the place of the release.
    EXPECT_EQ(clicks, 0);
}

}  // namespace
}  // namespace pw
