#include "stories/english_for_our_class_controller.h"

#include <array>

#include "platform/core/facades.h"

namespace pw {

void EnglishForOurClassController::Describe(Describer& d) {
    d.Field("gAuis", gAuis);
    d.Field("sitDown", sitDown);
    d.Field("standUp", standUp);
    d.Field("raiseYourHand", raiseYourHand);
    d.Field("clapYourHand", clapYourHand);
    d.Field("openYourBook", openYourBook);
    d.Field("closeYourBook", closeYourBook);
    d.Field("studentImage", studentImage);
    d.Field("tmpTeacherDialog", tmpTeacherDialog);
    d.State("counter", counter);
    d.State("previousCounter", previousCounter);
    d.State("audioSource", audioSource);
    d.State("path", path);
    DescribeButtons(d);
}

const StoryScript<EnglishForOurClassController>& EnglishForOurClassController::Script() {
    using S = EnglishForOurClassController;
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto G = Elements(&S::gAuis, "gAuis");
        const auto Class = Name(&S::studentImage, "studentImage");
        const auto Teacher = Name(&S::tmpTeacherDialog, "tmpTeacherDialog");
        // Start FadeImage(command[1]): the class carrying the command out.
        auto FadeImage = [](Named<S, std::vector<PictureRef>> command) {
            return StoryAction<S>(
                [command](S& s) {
                    s.StartCoroutine(s.FadeImage(detail::At(s.*command.member, 1)));
                },
                [command](const S& s, Problems& p) {
                    if (!detail::At(s.*command.member, 1))
                        p.push_back(detail::Indexed(command.name, 1) + ": not set");
                });
        };
        struct Command {
            Named<S, std::vector<PictureRef>> pictures;  // [0] before, [1] carrying it out
            std::string_view clip;
        };
        // Command k (1 to 6) is step 2k - 1, the class before it, and step 2k, the
        // teacher's bubble while the class fades into carrying it out.
        const std::array<Command, 6> commands{{
            {Name(&S::sitDown, "sitDown"), "dialog_1"},
            {Name(&S::standUp, "standUp"), "dialog_2"},
            {Name(&S::raiseYourHand, "raiseYourHand"), "dialog_3"},
            {Name(&S::clapYourHand, "clapYourHand"), "dialog_4"},
            {Name(&S::openYourBook, "openYourBook"), "dialog_5"},
            {Name(&S::closeYourBook, "closeYourBook"), "dialog_6"},
        }};
        std::vector<StoryRow<S>> rows;
        for (int32_t k = 1; k <= static_cast<int32_t>(commands.size()); ++k) {
            const Command& c = commands[k - 1];
            using Elements = StoryRow<S>::Elements;
            // step, coming back first, moved out, texts and pictures, moved in, clip, other
            rows.push_back({2 * k - 1,
                            {},
                            k == 1 ? Elements{} : Elements{G[1]},
                            {Sprite(Class, c.pictures, 0)},
                            {G[0]},
                            ""});
            rows.push_back({2 * k,
                            {},
                            {},
                            {Said(Teacher)},
                            {G[1]},
                            c.clip,
                            {FadeImage(c.pictures)},
                            OtherAt::First});
        }
        return StoryScript<S>{
            .shape = {.steps = 12, .audio = StoryAudio::Added, .start = StoryStart::FirstStep},
            .rows = std::move(rows),
            .wrapCleanUp = {Out(G[1])},
        };
    }();
    return script;
}

// Sets the whole colour, so any tint on the image is replaced by white.
void EnglishForOurClassController::SetAlpha(float alpha) {
    if (studentImage) studentImage->color = {1, 1, 1, alpha};
}

// Takes the picture by value, so the routine keeps its own reference across the frames it waits.
// With frames of 0.3 seconds the fade out shows about 1, 0.7, 0.4 and 0.1, then reaches -0.2 and
// leaves the loop.
Routine EnglishForOurClassController::FadeImage(PictureRef image) {
    float alpha = 1;
    while (alpha >= 0) {
        SetAlpha(alpha);
        // The wait comes before the subtraction, so each step uses the time of the frame just
        // begun and alpha 1 is shown first.
        co_await NextFrame();
        alpha -= Time::DeltaTime();
    }
    // A missing picture keeps the one on show rather than clearing it.
    if (studentImage && image) studentImage->sprite = image;
    // The first loop ends below zero; resetting makes the fade in start exactly at 0.
    alpha = 0;
    // The last alpha set stays: the frame on which it passes 1 sets nothing.
    while (alpha <= 1) {
        SetAlpha(alpha);
        co_await NextFrame();
        alpha += Time::DeltaTime();
    }
}

}  // namespace pw
