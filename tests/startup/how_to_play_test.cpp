/*
 * Tests the how-to-play carousel inside a popup: paging with Next and Previous, and leaving with
 * Skip or Close. Each test builds a Carousel on a fresh stage, clicks its buttons directly and
 * reads the result through Page, which also checks the dots and the Close button. Opening and
 * closing belong to the surrounding AnimatedUI and need 30 frames, whereas a page change shows at
 * once.
 */
#include "startup/how_to_play.h"

#include <gtest/gtest.h>

#include "startup_stage.h"

namespace pw {
namespace {

using test::StartupStage;

// A how-to-play popup with `pages` pages; the carousel sits inside the popup's box.
struct Carousel {
    // Wires every field of the carousel before the tree goes to the runtime, then runs one frame
    // so that it has started and shows its first page before a test presses anything.
    Carousel(StartupStage& s, int pages) {
        auto root = StartupStage::Popup("PanelHowTo");
        popup = root->GetComponent<AnimatedUI>();
        auto object = std::make_unique<GameObject>("Carousel");
        carousel = object->AddComponent<HowToPlay>();
        auto display = std::make_unique<GameObject>("Display");
        carousel->imgDisplay = display->AddComponent<Image>();
        object->AddChild(std::move(display));
        // Goes through the addresses of the four button fields, so each one gets its own new
        // button.
        for (Button** b : {&carousel->btnNext, &carousel->btnPrevious, &carousel->btnClose,
                           &carousel->btnSkip}) {
            auto button = std::make_unique<GameObject>("Button");
            *b = button->AddComponent<Button>();
            object->AddChild(std::move(button));
        }
        for (int i = 0; i < pages; ++i) {
            // The picture's name ends in its page index, which is how Page later tells which
            // sprite is on display.
            carousel->sprites.push_back(test::PictureNamed("how_to_play/page" + std::to_string(i)));
            auto dot = std::make_unique<GameObject>("Dot" + std::to_string(i));
            carousel->indicators.push_back(dot->AddComponent<Image>());
            object->AddChild(std::move(dot));
        }
        root->Find("Box")->AddChild(std::move(object));
        s.rt.AddRoot(std::move(root));
        s.Frames(1);
    }

    // The page shown, checked against the indicators and the Close button.
    int Page() const {
        const std::string& name = carousel->imgDisplay->sprite->name;
        // Reads only the last character of the name, so it works for up to ten pages:
        // "how_to_play/page3" gives 3.
        const int page = std::stoi(name.substr(name.size() - 1));
        const auto& dots = carousel->indicators;
        for (int i = 0; i < static_cast<int>(dots.size()); ++i)
            EXPECT_EQ(dots[i]->color,
                      i == page ? HowToPlay::INDICATOR_ON : HowToPlay::INDICATOR_OFF);
        // Close is active on the last page and on no other; with a single page that is page 0.
        EXPECT_EQ(carousel->btnClose->gameObject()->activeSelf(), page == int(dots.size()) - 1);
        return page;
    }

    // Both objects belong to the stage's runtime, so a Carousel must not be used after its stage
    // is gone.
    AnimatedUI* popup;
    HowToPlay* carousel;
};

TEST(HowToPlay, PagesMoveWithoutWrapping) {
    struct Case {
        int pages;
        std::string presses;  // n next, p previous
        int page;
    };
    // Presses at either end are ignored rather than saved up: with five pages, six n stop at page
    // 4, and one p then gives 3, not 5.
    for (const Case& c :
         {Case{5, "", 0}, Case{5, "p", 0}, Case{5, "np", 0}, Case{5, "nn", 2}, Case{5, "nnnnnn", 4},
          Case{5, "nnnnnnp", 3}, Case{1, "", 0}, Case{1, "np", 0}}) {
        StartupStage s;
        Carousel k(s, c.pages);
        for (char press : c.presses)
            (press == 'n' ? k.carousel->btnNext : k.carousel->btnPrevious)->Click();
        EXPECT_EQ(k.Page(), c.page) << c.pages << " pages, presses " << c.presses;
    }
}

TEST(HowToPlay, SkipClosesThePopupAndReopeningShowsTheSamePage) {
    StartupStage s;
    Carousel k(s, 5);
    k.popup->Show({});
    s.Frames(30);
    k.carousel->btnNext->Click();
    k.carousel->btnSkip->Click();
    s.Frames(30);
    EXPECT_TRUE(s.Closed("/PanelHowTo"));
    k.popup->Show({});
    s.Frames(30);
    // One Next press before the skip led to page 1, and closing and reopening must not reset it to
    // 0.
    EXPECT_EQ(k.Page(), 1);

    // Close shows on the last page and closes the popup too.
    for (int i = 0; i < 3; ++i)
        k.carousel->btnNext->Click();
    // Three more presses lead from page 1 to page 4, the last of five, where Close is active.
    k.carousel->btnClose->Click();
    s.Frames(30);
    EXPECT_TRUE(s.Closed("/PanelHowTo"));
    EXPECT_EQ(k.Page(), 4);
}

}  // namespace
}  // namespace pw
