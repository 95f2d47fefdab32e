/*
 * Compares each source's clip, time and playing flag with those of the last poll, reports the
 * clips that began, then keeps the new states for the next poll.
 */
#include "grownups/clip_watch.h"

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"

namespace pw {

void ClipWatch::Poll(const AudioSystem& audio, const Started& started) {
    // Only sources alive now are kept, so a source that went is forgotten.
    std::map<const AudioSource*, State> seen;
    for (const AudioSource* source : audio.sources()) {
        const ClipRef& clip = source->clip();
        State now{clip.get(), source->time(), source->isPlaying()};
        auto before = _sources.find(source);
        // Going from 2.5 seconds back to 0 counts as a start.
        if (now.playing && clip &&
            (before == _sources.end() || !before->second.playing ||
             before->second.clip != now.clip || now.time < before->second.time))
            started(*source, *clip);
        seen.emplace(source, now);
    }
    _sources = std::move(seen);
}

}  // namespace pw
