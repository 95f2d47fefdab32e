// A model animation: one keyframe clip of position, rotation and scale, played on its
// object (Play, Stop, looping or once).
//
// The clip's values are offsets from wherever the object stands, turns and is scaled
// when it plays: each frame the last frame's offset is taken back and the new one put
// on, so a model that is moved or turned while it plays (a drag, a move to the centre)
// keeps that change, and Stop leaves it exactly as it would stand without the clip.
// A behaviour that sets the object's place or pose outright while the clip plays says so
// (OnPlaced): there is no offset on that value to take back any more.
// Between keys the values are blended linearly (rotation along the shorter way); before
// the first key the first holds, after the last the last (or, looping, time wraps).
// A clip with no keys does nothing, though it still counts as playing.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/res/record.h"

namespace pw {

struct ModelKeyframe : Record {
    float time = 0;                  // seconds from the clip's start
    Vector3 position;                // added to the local position
    Vector3 rotation;                // Euler degrees, turning the object about its own axes
    Vector3 scale = Vector3::One();  // multiplies the local scale
    void Describe(Describer& d) {
        d.Field("time", time);
        d.Field("position", position);
        d.Field("rotation", rotation);
        d.Field("scale", scale);
    }
};

class ModelAnimation final : public Typed<ModelAnimation, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "ModelAnimation";

    std::vector<ModelKeyframe> keys;
    bool loop = true;
    bool playAutomatically = false;

    ModelAnimation() = default;
    // A copy takes the clip, not whether it plays.
    ModelAnimation(const ModelAnimation& other) : Typed(other) { CopyFieldsFrom(other); }

    std::string_view DumpKey() const override { return "animation"; }
    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Start() override;
    void Update() override;
    void OnDisable() override;

    // Plays the clip from its start.
    void Play();
    // Takes the clip's offset off the object and stops.
    void Stop();
    bool isPlaying() const { return _playing; }

    // What a behaviour has just set outright on the object: its position, or its whole
    // pose (position, rotation, scale). The next frame puts the clip's offset on that
    // value instead of taking back the offset it carried before.
    enum class Placed { Position, Pose };
    void OnPlaced(Placed what);
    // The clip's length: the time of its last key.
    float length() const { return keys.empty() ? 0 : keys.back().time; }

  private:
    struct Offset {
        Vector3 position;
        Quaternion rotation;
        Vector3 scale = Vector3::One();
    };
    Offset Sample(float t) const;
    void Apply(const Offset& next);

    bool _playing = false;
    float _time = 0;
    Offset _applied;
};

}  // namespace pw
