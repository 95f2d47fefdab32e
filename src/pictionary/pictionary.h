// One word of the picture dictionary: the word as it is listed and spelled out in
// tiles, and its picture. The manager's `pictionries` array holds them in display order;
// a word is listed under the upper-case letter it begins with, so "apple" is listed
// under no letter at all.
//
// Fields, in order: word, image.
#pragma once

#include <string>

#include "platform/res/picture.h"
#include "platform/res/record.h"

namespace pw {

struct Pictionary : Record {
    std::string word;
    PictureRef image;

    void Describe(Describer& d) {
        d.Field("word", word);
        d.Field("image", image);
    }
};

}  // namespace pw
