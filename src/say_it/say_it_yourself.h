// Say it yourself: the record button on a screen that speaks a line for the child to say
// after it (a story's step, a dialogue's line, the six words' answer). The child presses
// it and speaks; the model line plays, then the child's own voice, once; a second button
// plays both again. SayItWatch (say_it_watch.h) puts it on those screens and tells it
// the line; this is the button and what it does:
//
//   Ready     --press-->  Notice (the first press of a run: a word to parents)
//   Notice    --Start-->  Asking (while the browser asks) --> Recording
//   Ready/Done--press-->  Recording
//   Recording --press, 0.8 s of quiet after 0.3 s of speech, or 6 s-->  Model
//   Model     --its end-->  Own  --its end-->  Done (one to three stars, the replay button)
//   Done      --replay-->  Model
//   a new line on the screen: Ready again, the take dropped; no line: Hidden
//
// The recording lives in this behaviour only: never written, never sent, gone with the
// screen. The screen's own voice is stopped when recording starts, so the model line is
// never in the take; the music and every other sound are ducked by DUCK_DB while the
// child records and listens. The take, from just before the first speech to just after
// the last (a second of the room when nothing was said), is brought to the model line's
// loudness. The stars measure only how much of the model line's length the child spoke
// (voice activity, no recognition): three from 60 % on, two for less, one for trying
// without a sound heard. Never fewer than one, and nothing says wrong.
//
// Fields (state, for dump): _state, _stars, _spokenSeconds, _modelSeconds, _takeSeconds,
// _gainDb, _level. Operations: Press, Replay, NoticeStart, NoticeNotNow.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/voice_activity.h"
#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace pw {

class AudioSource;
class Image;
class Microphone;
class Runtime;

enum class SayState { Hidden, Ready, Notice, Asking, Recording, Model, Own, Done };
std::string_view SayStateName(SayState state);

// One to three stars for `spoken` seconds of speech against the model line's `model`.
int32_t StarsFor(double spoken, double model);

class SayItYourself final : public Typed<SayItYourself, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "SayItYourself";
    static constexpr std::string_view ROOT = "SayItYourself";
    static constexpr double LIMIT_SECONDS = 6;
    static constexpr float DUCK_DB = 14;         // at least 12 dB, a little more to be sure
    static constexpr double KEEP_BEFORE = 0.15;  // of the take kept before the first speech
    static constexpr double KEEP_AFTER = 0.3;    // and after the last
    static constexpr std::string_view TAKE_CLIP = "say-it-yourself/take";

    // The screen's button group, its root of its own (gone with the scene), at `place`
    // (reference pixels from the bottom centre of the screen).
    static std::unique_ptr<GameObject> Make(Vector2 place);

    void Describe(Describer& d) override;
    void Awake() override;
    void Update() override;
    void OnDisable() override;

    // The line the screen just spoke and the source it spoke on (stopped while the child
    // records); null hides the button. The same line again (a story's Repeat) keeps the take.
    void SetModel(ClipRef line, AudioSource* screenVoice);

    void Press();
    void Replay();
    void NoticeStart();
    void NoticeNotNow();

    // Whether the microphone was refused in this run of the app (the button is not offered).
    static bool RefusedInRun(Runtime& runtime);

    SayState state() const { return _state; }
    int32_t stars() const { return _stars; }
    const ClipRef& take() const { return _take; }
    const ClipRef& model() const { return _model; }

  private:
    void SetState(SayState state);
    void BeginCapture();
    void StartRecording();
    void Listen();
    void FinishRecording();
    void PlayModel();
    void Abandon();
    void Refuse(const std::string& why);
    void Show();

    SayState _state = SayState::Hidden;
    ClipRef _model;
    std::vector<float> _modelMono;
    double _modelSeconds = 0;
    AudioSource* _screenVoice = nullptr;
    Microphone* _mic = nullptr;  // the one recording, while it does
    std::vector<float> _capture;
    VoiceActivity _activity;
    ClipRef _take;
    int32_t _stars = 0;
    double _spokenSeconds = 0, _takeSeconds = 0;
    float _gainDb = 0, _level = -100;
    double _recordingSince = 0;

    // What Make built.
    AudioSource* _player = nullptr;
    GameObject* _group = nullptr;
    GameObject* _notice = nullptr;
    GameObject* _replay = nullptr;
    Image* _micFace = nullptr;
    Image* _glow = nullptr;
    std::vector<Image*> _meter;
    std::vector<Image*> _starImages;

    std::string _stateName = "Hidden";
};

}  // namespace pw
