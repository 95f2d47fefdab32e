// Notices the clips the app's audio sources start, by looking at every source once a
// frame: a source that plays now and did not, plays another clip, or went back in its
// clip (Play again) has started its clip. Clips shorter than a frame can slip through;
// no voice of the app is that short.
#pragma once

#include <functional>
#include <map>

#include "platform/audio/audio_clip.h"

namespace pw {

class AudioSource;
class AudioSystem;

class ClipWatch {
  public:
    using Started = std::function<void(const AudioSource& source, const AudioClip& clip)>;
    void Poll(const AudioSystem& audio, const Started& started);

  private:
    struct State {
        const AudioClip* clip = nullptr;
        double time = 0;
        bool playing = false;
    };
    std::map<const AudioSource*, State> _sources;
};

}  // namespace pw
