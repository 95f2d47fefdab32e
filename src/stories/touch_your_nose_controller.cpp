/*
 * Runs a twelve-step lesson from one table over six cards. Steps 1 to 6 each bring in a card, step
 * 7 takes them all out and brings the first back, and steps 8 to 12 return the others with the
 * command clips. The table is built once and shared, while the counters and the elements stay in
 * each controller, which Describe lists.
 */
#include "stories/touch_your_nose_controller.h"

namespace pw {

void TouchYourNoseController::Describe(Describer& d) {
    d.Field("gAuis", gAuis);
    d.State("counter", counter);
    d.State("previousCounter", previousCounter);
    d.State("path", path);
    d.State("audioSource", audioSource);
    DescribeButtons(d);
}

const StoryScript<TouchYourNoseController>& TouchYourNoseController::Script() {
    using S = TouchYourNoseController;
    static const StoryScript<S> script = [] {
        using namespace story;
        // Names the member and not one controller's vector, so the shared table holds no element
        // of its own.
        const auto G = Elements(&S::gAuis, "gAuis");
        // A row's second entry undoes the step after it: row 3 takes out G[3], which step 4
        // brought in.
        return StoryScript<S>{
            .shape = {.steps = 12, .audio = StoryAudio::Added, .start = StoryStart::Nothing},
            // step, coming back first, moved out, texts and pictures, moved in, clip
            .rows =
                {
                    {1, {Out(G[1])}, {}, {}, {G[0]}, "hair"},
                    {2, {Out(G[2])}, {}, {}, {G[1]}, "eye"},
                    {3, {Out(G[3])}, {}, {}, {G[2]}, "ear"},
                    {4, {Out(G[4])}, {}, {}, {G[3]}, "nose"},
                    {5, {Out(G[5])}, {}, {}, {G[4]}, "mouth"},
                    // Coming back from step 7 leaves the first word out: all come in, then
                    // it goes again.
                    {6, {In(G.Every()), Out(G[0])}, {}, {}, {G[5]}, "face"},
                    {7, {Out(G[1])}, {G.Every()}, {}, {G[0]}, "touch_your_hair"},
                    {8, {Out(G[2])}, {}, {}, {G[1]}, "touch_your_eye"},
                    {9, {Out(G[3])}, {}, {}, {G[2]}, "touch_your_ear"},
                    {10, {Out(G[4])}, {}, {}, {G[3]}, "touch_your_nose"},
                    {11, {Out(G[5])}, {}, {}, {G[4]}, "touch_your_mouth"},
                    {12, {}, {}, {}, {G[5]}, "touch_your_face"},
                },
            .wrapCleanUp = {Out(G.Every())},
        };
    }();
    return script;
}

}  // namespace pw
