/*
 * Sets the story out as data for its Story base: Script builds one table, on its first call, with
 * seven steps, the lyric cues and the clean-up after the last step. Step 1 brings in the girl
 * without a clip, steps 2 to 6 add a card each, and step 7 clears them all for the song. The song
 * flag goes up in step 7 and down in step 1 or on coming back into step 6.
 */
#include "stories/touch_your_head_controller.h"

#include "shared/lyric_pulse.h"

namespace pw {

void TouchYourHeadController::Describe(Describer& d) {
    d.Field("girl", girl);
    d.Field("gAuis", gAuis);
    d.Field("lyrics", lyrics);
    d.State("counter", counter);
    d.State("previousCounter", previousCounter);
    d.State("isSongPlaying", isSongPlaying);
    d.State("path", path);
    d.State("audioSource", audioSource);
    DescribeButtons(d);
}

// Script reaches for L[0] to L[4] by index, so the list of lyrics is checked against the same
// LYRICS that bounds its loop.
void TouchYourHeadController::CheckContent(Problems& problems) const {
    CheckLyrics(lyrics, "lyrics", LYRICS, problems);
    Story::CheckContent(problems);
}

const StoryScript<TouchYourHeadController>& TouchYourHeadController::Script() {
    using S = TouchYourHeadController;
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto Girl = One(&S::girl, "girl");
        const auto G = Elements(&S::gAuis, "gAuis");
        const auto L = Elements(&S::lyrics, "lyrics");
        // Lyric by lyric: it leaves, the song stops, the girl comes back.
        Actions<S> wrap;
        for (int32_t k = 0; k < LYRICS; ++k)
            wrap.insert(wrap.end(), {Out(L[k]), story::StopAudio(), In(Girl)});
        // Coming back undoes what the later step did: back from 3 to 2, G[1] leaves and G[0]
        // stays. Step 7 empties the stage, so coming back into step 6 has to bring the girl and
        // all the cards in again.
        return StoryScript<S>{
            .shape = {.steps = 7, .audio = StoryAudio::Added, .start = StoryStart::FirstStep},
            // step, coming back first, moved out, texts and pictures, moved in, clip, other
            .rows =
                {
                    {1,
                     {Out(G[0])},
                     {},
                     {},
                     {Girl},
                     "",
                     {SongPlaying(false)},
                     OtherAt::BeforeMoveIn},
                    {2, {Out(G[1])}, {}, {}, {G[0]}, "head"},
                    {3, {Out(G[2])}, {}, {}, {G[1]}, "shoulder"},
                    {4, {Out(G[3])}, {}, {}, {G[2]}, "arm"},
                    {5, {Out(G[4])}, {}, {}, {G[3]}, "hand"},
                    {6,
                     {In(Girl), In(G.Every()), Out(L.Every()), SongPlaying(false)},
                     {},
                     {},
                     {G[4]},
                     "finger"},
                    {7,
                     {},
                     {Girl, G.Every(), L.Every()},
                     {},
                     {},
                     "song",
                     {SongPlaying(true)},
                     OtherAt::BeforeClip},
                },
            .wrapCleanUp = wrap,
            // tenths, lyrics moved in, the lyric that pulses (at 0 none does)
            .lyrics = &S::lyrics,
            .cues =
                {
                    Cue(5, {0}, 0),
                    Cue(30, {1}, 1),
                    Cue(62, {2}, 2),
                    Cue(90, {3}, 3),
                    Cue(110, {4}, 4),
                },
        };
    }();
    return script;
}

}  // namespace pw
