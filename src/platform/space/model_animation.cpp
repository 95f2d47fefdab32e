/*
 * Plays a keyframe clip as an offset laid over the object's own transform. Update advances the
 * time, Sample blends the keys into an offset, and Apply swaps it for the one put on before.
 * `_applied` must describe exactly what the transform carries now; whoever overwrites the
 * transform has to report it through OnPlaced, or the next Apply takes back an offset that is no
 * longer there.
 */
#include "platform/space/model_animation.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"

namespace pw {

void ModelAnimation::Describe(Describer& d) {
    d.Field("keys", keys);
    d.Field("loop", loop);
    d.Field("playAutomatically", playAutomatically);
    d.State("playing", _playing);
    d.Op("Play", this, &ModelAnimation::Play);
    d.Op("Stop", this, &ModelAnimation::Stop);
}

void ModelAnimation::CheckContent(std::vector<std::string>& problems) const {
    // Sample and length() rely on ascending times. Only the first key out of order is reported.
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (!(keys[i].time > keys[i - 1].time)) {
            problems.push_back("keys[" + std::to_string(i) +
                               "].time must come after the key before it");
            return;
        }
}

void ModelAnimation::Start() {
    if (playAutomatically) Play();
}

void ModelAnimation::Play() {
    _playing = true;
    _time = 0;
    // Restarting in mid-clip does not pile up offsets, since Apply removes the old one first.
    // Sample reads the first key, so it must not run on an empty clip.
    if (!keys.empty()) Apply(Sample(0));
}

void ModelAnimation::Stop() {
    Apply(Offset{});
    _playing = false;
    _time = 0;
}

// Forgets the offset without undoing it. After a position alone was set, the rotation and scale
// offsets are still on the object and must stay recorded.
void ModelAnimation::OnPlaced(Placed what) {
    if (what == Placed::Pose)
        _applied = Offset{};
    else
        _applied.position = {};
}

void ModelAnimation::OnDisable() {
    // An object switched off mid-clip comes back as it stood without it.
    if (_playing) Stop();
}

void ModelAnimation::Update() {
    if (!_playing || keys.empty()) return;
    _time += Time::DeltaTime();
    float len = length();
    if (_time >= len) {
        // With a length of 2, a time of 7.5 wraps to 1.5, however many rounds one frame spans. A
        // zero length cannot wrap, as fmod by 0 gives NaN, so such a clip ends even when looping.
        if (loop && len > 0) {
            _time = std::fmod(_time, len);
        } else {
            Apply(Sample(len));
            Stop();
            return;
        }
    }
    Apply(Sample(_time));
}

// Blends towards the first key not earlier than `t`: between keys at 1 and 3, t = 1.5 gives f =
// 0.25. Needs at least one key.
ModelAnimation::Offset ModelAnimation::Sample(float t) const {
    auto at = [](const ModelKeyframe& k) {
        return Offset{k.position, Quaternion::Euler(k.rotation), k.scale};
    };
    if (t <= keys.front().time) return at(keys.front());
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const ModelKeyframe& a = keys[i - 1];
        const ModelKeyframe& b = keys[i];
        if (t > b.time) continue;
        float f = b.time > a.time ? (t - a.time) / (b.time - a.time) : 1;
        return {a.position + (b.position - a.position) * f,
                Quaternion::Lerp(Quaternion::Euler(a.rotation), Quaternion::Euler(b.rotation), f),
                a.scale + (b.scale - a.scale) * f};
    }
    return at(keys.back());
}

// A scale of 3 carrying 1.5 has base 2, so a next scale of 2 makes it 4. Rotations are undone and
// applied on the right, about the object's own axes.
void ModelAnimation::Apply(const Offset& next) {
    Transform& t = transform();
    auto undo = [](float v, float s) { return s == 0 ? v : v / s; };
    t.localPosition = t.localPosition - _applied.position + next.position;
    t.localRotation = t.localRotation * _applied.rotation.Inverse() * next.rotation;
    Vector3 base{undo(t.localScale.x, _applied.scale.x), undo(t.localScale.y, _applied.scale.y),
                 undo(t.localScale.z, _applied.scale.z)};
    t.localScale = Scale(base, next.scale);
    _applied = next;
}

}  // namespace pw
