/*
 * Gives the shared player this story's sixteen rows and lists the controller's fields. The player
 * asks Script() for the step limit and the rows, and the rows reach the boxes and texts through
 * member pointers. One table serves every copy of the controller, so it must hold no object's own
 * data.
 */
#include "stories/my_family_controller.h"

namespace pw {

void MyFamilyController::Describe(Describer& d) {
    d.Field("gAuis", gAuis);
    d.Field("tmpTexts", tmpTexts);
    d.State("counter", counter);
    d.State("previousCounter", previousCounter);
    d.State("path", path);
    d.State("audioSource", audioSource);
    DescribeButtons(d);
}

const StoryScript<MyFamilyController>& MyFamilyController::Script() {
    using S = MyFamilyController;
    // The lambda runs once, on the first call, so the returned reference stays valid for later
    // steps.
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto G = Elements(&S::gAuis, "gAuis");
        const auto T = Name(&S::tmpTexts, "tmpTexts");
        // No wrap clean-up is needed: Next from step 16 makes the counter 17, which wraps to 1,
        // and row 1 moves every box out. Row 9 clears them the same way before the first sentence
        // comes in.
        return StoryScript<S>{
            .shape = {.steps = 16, .audio = StoryAudio::Added, .start = StoryStart::FirstStep},
            // step, coming back first, moved out, texts and pictures, moved in, clip
            .rows =
                {
                    {1, {}, {G.Every()}, {Text(T, 0, "father")}, {G[0]}, ""},
                    {2, {}, {}, {}, {}, "dialog_1"},
                    {3, {}, {}, {Text(T, 1, "mother")}, {G[1]}, ""},
                    {4, {}, {}, {}, {}, "dialog_2"},
                    {5, {}, {}, {Text(T, 2, "brother")}, {G[2]}, ""},
                    {6, {}, {}, {}, {}, "dialog_3"},
                    {7, {}, {}, {Text(T, 3, "sister")}, {G[3]}, ""},
                    {8, {}, {}, {}, {}, "dialog_4"},
                    {9, {}, {G.Every()}, {Text(T, 0, "This is my father.")}, {G[0]}, ""},
                    {10, {}, {}, {}, {}, "dialog_5"},
                    {11, {}, {}, {Text(T, 1, "This is my mother.")}, {G[1]}, ""},
                    {12, {}, {}, {}, {}, "dialog_6"},
                    {13, {}, {}, {Text(T, 2, "This is my brother.")}, {G[2]}, ""},
                    {14, {}, {}, {}, {}, "dialog_7"},
                    {15, {}, {}, {Text(T, 3, "This is my sister.")}, {G[3]}, ""},
                    {16, {}, {}, {}, {}, "dialog_8"},
                },
            .wrapCleanUp = {},
        };
    }();
    return script;
}

}  // namespace pw
