#include "stories/touch_your_knee_controller.h"

namespace pw {

void TouchYourKneeController::Describe(Describer& d) {
    d.Field("gAuis", gAuis);
    d.State("counter", counter);
    d.State("previousCounter", previousCounter);
    d.State("path", path);
    d.State("audioSource", audioSource);
    DescribeButtons(d);
}

const StoryScript<TouchYourKneeController>& TouchYourKneeController::Script() {
    using S = TouchYourKneeController;
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto G = Elements(&S::gAuis, "gAuis");
        return StoryScript<S>{
            .shape = {.steps = 8, .audio = StoryAudio::Added, .start = StoryStart::Nothing},
            // step, coming back first, moved out, texts and pictures, moved in, clip
            .rows =
                {
                    {1, {Out(G[1])}, {}, {}, {G[0]}, "knee"},
                    {2, {Out(G[2])}, {}, {}, {G[1]}, "foot"},
                    {3, {Out(G[3])}, {}, {}, {G[2]}, "toe"},
                    // Coming back from step 5 leaves the first word out: all come in, then
                    // it goes again.
                    {4, {In(G.Every()), Out(G[0])}, {}, {}, {G[3]}, "leg"},
                    {5, {Out(G[1])}, {G.Every()}, {}, {G[0]}, "touch_your_knee"},
                    {6, {Out(G[2])}, {}, {}, {G[1]}, "touch_your_foot"},
                    {7, {Out(G[3])}, {}, {}, {G[2]}, "touch_your_toe"},
                    {8, {}, {}, {}, {G[3]}, "touch_your_leg"},
                },
            .wrapCleanUp = {Out(G.Every())},
        };
    }();
    return script;
}

}  // namespace pw
