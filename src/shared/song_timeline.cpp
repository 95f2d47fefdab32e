#include "shared/song_timeline.h"

#include <cmath>

#include "platform/audio/audio_source.h"

namespace pw {

int32_t RoundHalfEven(double tenfold) {
    // The default rounding mode is to nearest with ties to even; std::round would take
    // 158.5 away from zero.
    return static_cast<int32_t>(std::nearbyint(tenfold));
}

int32_t PlayTenths(double seconds) {
    return RoundHalfEven(seconds * 10);
}

int32_t PlayTenths(const AudioSource* source) {
    return source ? PlayTenths(source->time()) : 0;
}

}  // namespace pw
