// A mute toggle of the settings panel. The toggle's own content-wired call changes the
// audio service (AudioManager.SetMusicMute or SetSoundMute, with the toggle's value);
// this keeps what the toggle shows in step with the service, which the music buttons
// change too, and keeps the music button's "IconOff" in step with a change made here.
//
// Fields, in order: channel ("Music" or "Sound"), btnMusic (optional).
#pragma once

#include <string_view>

#include "platform/core/behaviour.h"

namespace pw {

class Button;
class Toggle;

enum class AudioChannel { Music, Sound };

template <>
struct FieldTraits<AudioChannel> {
    static Json ToJson(AudioChannel v) { return v == AudioChannel::Music ? "Music" : "Sound"; }
    static Result<> FromJson(AudioChannel& v, const Json& j, FieldContext&);
};

class SettingsMuteToggle final : public Typed<SettingsMuteToggle, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "SettingsMuteToggle";

    AudioChannel channel = AudioChannel::Music;
    Button* btnMusic = nullptr;

    void Describe(Describer& d) override;

    void Start() override { Mirror(); }
    void Update() override { Mirror(); }

  private:
    void Mirror();
};

}  // namespace pw
