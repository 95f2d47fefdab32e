/*
 * Describes the lesson as data: a script of four steps and a table of lyric cues, which the Story
 * base class takes from Script. Steps 1 to 3 build up the picture and dialogue, and step 4 clears
 * them for the song. The members here only expose the content fields and check them.
 */
#include "stories/do_you_like_apples_controller.h"

#include "shared/lyric_pulse.h"

namespace pw {

void DoYouLikeApplesController::Describe(Describer& d) {
    d.Field("dialogScene", dialogScene);
    d.Field("songLyrics", songLyrics);
    d.State("counter", counter);
    d.State("previousCounter", previousCounter);
    d.State("isSongPlaying", isSongPlaying);
    d.State("audioSource", audioSource);
    d.State("path", path);
    DescribeButtons(d);
}

void DoYouLikeApplesController::CheckContent(Problems& problems) const {
    // The title, songLyrics[0], need not pulse.
    CheckLyrics(songLyrics, "songLyrics", LYRICS, problems, 1);
    // The base class adds its own findings to the same list, so leaving this call out would lose
    // its checks.
    Story::CheckContent(problems);
}

const StoryScript<DoYouLikeApplesController>& DoYouLikeApplesController::Script() {
    using S = DoYouLikeApplesController;
    // Built once, on the first call, and shared by every later one; it holds member pointers
    // rather than objects, so it does not depend on any one instance.
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto D = Elements(&S::dialogScene, "dialogScene");
        const auto L = Elements(&S::songLyrics, "songLyrics");
        // The second entry of a row undoes the step after it. Row 1 sends out D[1], which row 2
        // brought in, and row 2 does the same for D[2]. Row 3 restores the whole dialogue, removes
        // the lyrics and clears the song flag, because row 4 did the opposite. A new step
        // therefore needs its undo in the row before it.
        return StoryScript<S>{
            .shape = {.steps = 4,
                      .audio = StoryAudio::Added,
                      .start = StoryStart::FirstStep,
                      .repeat = RepeatSetsPrevious::No},
            // step, coming back first, moved out, texts and pictures, moved in, clip, other
            .rows =
                {
                    {1, {Out(D[1])}, {}, {}, {D[0]}, ""},
                    {2, {Out(D[2])}, {}, {}, {D[1]}, "dialog_1"},
                    {3,
                     {In(D.Every()), Out(L.Every()), SongPlaying(false)},
                     {},
                     {},
                     {D[2]},
                     "dialog_2"},
                    {4, {}, {D.Every()}, {}, {}, "song", {SongPlaying(true)}, OtherAt::Last},
                },
            .wrapCleanUp = {Out(L.Every()), SongPlaying(false)},
            // tenths, lyrics moved in, the lyric that pulses (at 0 none does)
            .lyrics = &S::songLyrics,
            .cues =
                {
                    Cue(10, {0, 1}, 1),
                    Cue(20, {2}, 2),
                    Cue(30, {3}, 3),
                    Cue(78, {4}, 4),
                    Cue(114, {5}, 5),
                    Cue(150, {6}, 6),
                    Cue(185, {7}, 7),
                },
        };
    }();
    return script;
}

}  // namespace pw
