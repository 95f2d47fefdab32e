// One week of the letters-of-the-week screen: its three or four words with their voices
// and pictures, in parallel arrays (index i of each belongs to word i). Sets are found
// by position in the data asset; `week` is only a label for the content's authors.
//
// Fields, in order: week, words, audioClips, sprites.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/res/picture.h"
#include "platform/res/record.h"

namespace pw {

struct WordsOfTheWeek : Record {
    int32_t week = 0;
    std::vector<std::string> words;
    std::vector<ClipRef> audioClips;
    std::vector<PictureRef> sprites;

    void Describe(Describer& d) {
        d.Field("week", week);
        d.Field("words", words);
        d.Field("audioClips", audioClips);
        d.Field("sprites", sprites);
    }
};

}  // namespace pw
