// One dialogue of the teacher-and-students screen: its script (a text resource, one
// line per tap, see dialogue_manager.h), a voice per script line and, for the
// teacher-alone dialogue, a picture per line.
//
// Fields, in order: name, textAsset, audioClips, sprites.
#pragma once

#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/res/picture.h"
#include "platform/res/record.h"
#include "platform/res/text_asset.h"

namespace pw {

struct Lesson : Record {
    std::string name;
    TextRef textAsset;
    std::vector<ClipRef> audioClips;
    std::vector<PictureRef> sprites;

    void Describe(Describer& d) {
        d.Field("name", name);
        d.Field("textAsset", textAsset);
        d.Field("audioClips", audioClips);
        d.Field("sprites", sprites);
    }
};

}  // namespace pw
