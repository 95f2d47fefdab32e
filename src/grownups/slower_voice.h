// The slower voice, a setting of the grown-ups' corner: every voice clip starts at 4/5
// of its speed with its pitch kept (the mixer's time-stretch), and its play position
// runs at that pace, so what waits for a clip to end (the next story step, a word's
// highlight in the dictionary) waits for the slower voice. Songs and music keep their
// tempo.
//
// A voice is a clip of the lessons, the quiz or the dictionary that lasts under
// VOICE_MAX_SECONDS: the pack's spoken lines last 4 s at most, its songs and ambiences
// 16 s and more.
#pragma once

namespace pw {

class AudioClip;
class Runtime;

struct SlowerVoice {
    static constexpr double VOICE_MAX_SECONDS = 10;

    static bool IsVoice(const AudioClip& clip);
    // The audio service of `runtime` starts voices at the slower pace while the setting
    // is on.
    static void Attach(Runtime& runtime);
};

}  // namespace pw
