// One lesson of the six-words activity: per word, the teacher's question and the
// student's answer in text and voice, and the word's picture, in parallel arrays. Only
// the number of `words` is read: it sets how many pictures the list gets.
//
// Fields, in order: id, questionClips, questionStrings, words, answerStrings,
// answerClips, sprites.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/res/picture.h"
#include "platform/res/record.h"

namespace pw {

struct SixWords : Record {
    int32_t id = 0;
    std::vector<ClipRef> questionClips;
    std::vector<std::string> questionStrings;
    std::vector<std::string> words;
    std::vector<std::string> answerStrings;
    std::vector<ClipRef> answerClips;
    std::vector<PictureRef> sprites;

    void Describe(Describer& d) {
        d.Field("id", id);
        d.Field("questionClips", questionClips);
        d.Field("questionStrings", questionStrings);
        d.Field("words", words);
        d.Field("answerStrings", answerStrings);
        d.Field("answerClips", answerClips);
        d.Field("sprites", sprites);
    }
};

}  // namespace pw
