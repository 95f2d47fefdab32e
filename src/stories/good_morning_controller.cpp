/*
 * Declares the four-step script that StoryPlayer steps through, and the names under which its
 * fields are described. Rows hold names of fields rather than pointers, so one script serves every
 * instance.
 */
#include "stories/good_morning_controller.h"

namespace pw {

void GoodMorningController::Describe(Describer& d) {
    d.Field("txtDialog", txtDialog);
    d.Field("gAuis", gAuis);
    d.Field("timeOfTheDayHolder", timeOfTheDayHolder);
    d.Field("timeOfTheDay", timeOfTheDay);
    // No previous counter is described, because the shape below turns it off and the value then
    // stays at 0.
    d.State("_counter", counter);
    d.State("_audioSource", audioSource);
    d.State("Path", path);
    DescribeButtons(d);
}

const StoryScript<GoodMorningController>& GoodMorningController::Script() {
    using S = GoodMorningController;
    // Built on the first call and shared from then on, so the returned reference stays valid.
    static const StoryScript<S> script = [] {
        using namespace story;
        // In steps 2 and 3 G[1] goes out, its sprite changes and it comes in again, ahead of the
        // bubble G[0]. Step 4 only takes it out, so after a wrap step 1 can bring it in afresh
        // with sprite 0.
        const auto G = Elements(&S::gAuis, "gAuis");
        const auto Dialog = Name(&S::txtDialog, "txtDialog");
        const auto Holder = Name(&S::timeOfTheDayHolder, "timeOfTheDayHolder");
        const auto Times = Name(&S::timeOfTheDay, "timeOfTheDay");
        return StoryScript<S>{
            .shape = {.steps = 4,
                      .audio = StoryAudio::Added,
                      .start = StoryStart::FirstStep,
                      .previous = PreviousCounter::None},
            // step, coming back first, moved out, texts and pictures, moved in, clip
            .rows =
                {
                    {1, {}, {}, {Sprite(Holder, Times, 0), Said(Dialog)}, {G[1], G[0]}, "dialog_1"},
                    {2,
                     {},
                     {G[1]},
                     {Sprite(Holder, Times, 1), Said(Dialog)},
                     {G[1], G[0]},
                     "dialog_2"},
                    {3,
                     {},
                     {G[1]},
                     {Sprite(Holder, Times, 2), Said(Dialog)},
                     {G[1], G[0]},
                     "dialog_3"},
                    {4, {}, {G[1]}, {Said(Dialog)}, {G[0]}, "dialog_4"},
                },
            .wrapCleanUp = {},
        };
    }();
    return script;
}

}  // namespace pw
