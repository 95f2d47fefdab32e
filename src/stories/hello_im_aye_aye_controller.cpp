/*
 * Declares a six-step dialogue in which two bubbles take turns. Odd steps clear the stage for the
 * first speaker and even steps add the second speaker's reply, so stepping back must rebuild what
 * the later step removed or overwrote.
 */
#include "stories/hello_im_aye_aye_controller.h"

namespace pw {

void HelloImAyeAyeController::Describe(Describer& d) {
    d.Field("gAuis", gAuis);
    d.Field("txtAyeAye", txtAyeAye);
    d.Field("txtTunTun", txtTunTun);
    d.State("counter", counter);
    d.State("previousCounter", previousCounter);
    d.State("audioSource", audioSource);
    d.State("path", path);
    DescribeButtons(d);
}

const StoryScript<HelloImAyeAyeController>& HelloImAyeAyeController::Script() {
    using S = HelloImAyeAyeController;
    // Coming back from step 3 to step 2 sets previousCounter to 3, and 3 > 2 runs the first
    // column: the first bubble gets "Hello." again and returns before the reply. A wrap from step
    // 6 leaves previousCounter at 6 with counter at 1, so row 1 also takes G[1] out, and
    // wrapCleanUp can stay empty.
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto G = Elements(&S::gAuis, "gAuis");
        const auto AyeAye = Name(&S::txtAyeAye, "txtAyeAye");
        const auto TunTun = Name(&S::txtTunTun, "txtTunTun");
        return StoryScript<S>{
            .shape = {.steps = 6, .audio = StoryAudio::Added, .start = StoryStart::FirstStep},
            // step, coming back first, moved out, texts and pictures, moved in, clip
            .rows =
                {
                    {1, {Out(G[1])}, {}, {Said(AyeAye)}, {G[0]}, "dialog_1"},
                    {2,
                     {Out(G[0]), Text(AyeAye, "Hello."), In(G[0]), In(G[1])},
                     {},
                     {Said(TunTun)},
                     {G[1]},
                     "dialog_2"},
                    {3, {Out(G[1])}, {G[0], G[1]}, {Said(AyeAye)}, {G[0]}, "dialog_3"},
                    {4,
                     {Out(G[0]), Text(AyeAye, "I'm Aye Aye."), In(G[0]), In(G[1])},
                     {},
                     {Said(TunTun)},
                     {G[1]},
                     "dialog_4"},
                    {5, {Out(G[1])}, {G[0], G[1]}, {Said(AyeAye)}, {G[0]}, "dialog_5"},
                    {6, {}, {}, {Said(TunTun)}, {G[1]}, "dialog_6"},
                },
            .wrapCleanUp = {},
        };
    }();
    return script;
}

}  // namespace pw
