/*
 * Exposes the family members and the shared bubble, and lays out twelve steps in pairs. Member m
 * (0 to 5) pulses alone in step 2m + 1, with the bubble out and no clip, and is named in step 2m +
 * 2, when the bubble comes in with its clip. For m = 3 these are steps 7 and 8, "aunt" and
 * "dialog_4".
 */
#include "stories/his_her_name_is_controller.h"

namespace pw {

void HisHerNameIsController::Describe(Describer& d) {
    d.Field("characters", characters);
    d.Field("dialog", dialog);
    d.Field("tmpText", tmpText);
    d.State("counter", counter);
    d.State("previousCounter", previousCounter);
    d.State("path", path);
    d.State("audioSource", audioSource);
    DescribeButtons(d);
}

const StoryScript<HisHerNameIsController>& HisHerNameIsController::Script() {
    using S = HisHerNameIsController;
    // Created on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto C = Name(&S::characters, "characters");
        // Wrapped with One because the rows move this single element in and out; tmpText is only
        // written to, so a Name is enough.
        const auto Dialog = One(&S::dialog, "dialog");
        const auto T = Name(&S::tmpText, "tmpText");
        // The odd rows, which pair a pulse with moving the bubble out, all pass this position. The
        // even rows have no action in that last column and leave it at its default; their Pulse
        // stands in the coming-back column, since the step after them has moved the pulse to the
        // next member.
        constexpr OtherAt first = OtherAt::First;
        // Pulse(C, k): character k pulses, every other one stops.
        return StoryScript<S>{
            .shape = {.steps = 12, .audio = StoryAudio::Added, .start = StoryStart::FirstStep},
            // step, coming back first, moved out, texts and pictures, moved in, clip, other
            .rows =
                {
                    {1, {}, {Dialog}, {}, {}, "", {Pulse(C, 0)}, first},
                    {2, {Pulse(C, 0)}, {}, {Text(T, "father")}, {Dialog}, "dialog_1"},
                    {3, {}, {Dialog}, {}, {}, "", {Pulse(C, 1)}, first},
                    {4, {Pulse(C, 1)}, {}, {Text(T, "mother")}, {Dialog}, "dialog_2"},
                    {5, {}, {Dialog}, {}, {}, "", {Pulse(C, 2)}, first},
                    {6, {Pulse(C, 2)}, {}, {Text(T, "uncle")}, {Dialog}, "dialog_3"},
                    {7, {}, {Dialog}, {}, {}, "", {Pulse(C, 3)}, first},
                    {8, {Pulse(C, 3)}, {}, {Text(T, "aunt")}, {Dialog}, "dialog_4"},
                    {9, {}, {Dialog}, {}, {}, "", {Pulse(C, 4)}, first},
                    {10, {Pulse(C, 4)}, {}, {Text(T, "grandfather")}, {Dialog}, "dialog_5"},
                    {11, {}, {Dialog}, {}, {}, "", {Pulse(C, 5)}, first},
                    {12, {}, {}, {Text(T, "grandmother")}, {Dialog}, "dialog_6"},
                },
            .wrapCleanUp = {},
        };
    }();
    return script;
}

}  // namespace pw
