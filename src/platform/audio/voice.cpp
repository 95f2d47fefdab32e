/*
 * Moves a clip's play position on by output frames, in integer arithmetic. At normal pace
 * Advance() carries the leftover fraction of a frame in _phase; at the slower pace it works the
 * position out afresh from _paceStart and _pacePlayed, which RestartPace() anchors at the current
 * frame. Advance() does nothing unless Play() found a clip it can run.
 */
#include "platform/audio/voice.h"

#include <cmath>

namespace pw {

void Voice::SetClip(ClipRef clip) {
    Stop();
    _clip = std::move(clip);
}

void Voice::Play() {
    _frame = 0;
    _phase = 0;
    RestartPace();
    _playing = _clip && _clip->frames() > 0 && _clip->sampleRate > 0;
}

void Voice::Stop() {
    _playing = false;
    _frame = 0;
    _phase = 0;
    RestartPace();
}

void Voice::SetPace(Pace pace) {
    _pace = pace;
    // Made here, where a source's settings change, rather than where it is mixed.
    if (pace == Pace::Slower && !_stretch.stretch)
        _stretch.stretch = std::make_unique<TimeStretch>();
    _phase = 0;
    RestartPace();
}

void Voice::RestartPace() {
    _paceStart = _frame;
    _pacePlayed = 0;
}

double Voice::time() const {
    if (!_clip || _clip->sampleRate <= 0) return 0;
    return static_cast<double>(_frame) / _clip->sampleRate;
}

void Voice::SetTime(double seconds) {
    _phase = 0;
    if (!_clip || _clip->sampleRate <= 0 || !(seconds > 0)) {
        _frame = 0;
        return;
    }
    const double frames = std::round(seconds * _clip->sampleRate);
    const auto last = static_cast<double>(_clip->frames());
    // Compared as doubles first: a huge or infinite time would not fit the cast.
    _frame = frames >= last ? _clip->frames() : static_cast<int64_t>(frames);
    RestartPace();
}

void Voice::SyncRate(int outRate) {
    if (_phaseRate == outRate) return;
    // The same fraction in the new unit: 24000/48000 becomes 22050/44100.
    if (_phaseRate > 0) _phase = _phase * outRate / _phaseRate;
    _phaseRate = outRate;
}

void Voice::Advance(int64_t outFrames, int outRate, Looping looping) {
    if (!_playing || outRate <= 0) return;
    const int64_t clipFrames = _clip->frames();
    const int64_t clipRate = _clip->sampleRate;
    if (_pace == Pace::Slower) {
        _pacePlayed += outFrames;
        _frame = _paceStart + _pacePlayed * clipRate * TimeStretch::SPEED_NUM /
                                  (outRate * TimeStretch::SPEED_DEN);
    } else if (clipRate == outRate && _phase == 0) {
        _frame += outFrames;
    } else {
        SyncRate(outRate);
        // 100 output frames at 48000 of a 44100 Hz clip: 4410000 moves 91 frames and carries
        // 42000.
        const int64_t total = _phase + outFrames * clipRate;
        _frame += total / outRate;
        _phase = total % outRate;
    }
    if (_frame < clipFrames) return;
    if (looping == Looping::On) {
        // Keeps the overshoot: frame 1050 of a 1000-frame clip goes on at 50.
        _frame %= clipFrames;
        RestartPace();
    } else {
        Stop();
    }
}

}  // namespace pw
