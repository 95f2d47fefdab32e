/*
 * Runs a record-and-compare round: capture a spoken line, trim it and match its loudness, then
 * play the model line followed by the take and give stars. Make builds the object tree, and
 * SetState carries a change of state to the visible objects and to the loudness of the other
 * sound. Presses and SetModel come from outside, while Update polls the microphone and the player
 * to move a round forward. The model and the take stay for replays; the raw capture is freed once
 * the take is made.
 */
#include "say_it/say_it_yourself.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"
#include "platform/audio/microphone.h"
#include "platform/backend.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/per_runtime.h"
#include "platform/core/runtime.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/overlay_control.h"
#include "platform/ui/rect_transform.h"

namespace pw {

namespace {

constexpr int32_t ON_TOP = 900;  // over the screen, under the subtitles' band
constexpr int METER_BARS = 5;
constexpr float BUTTON = 100;
constexpr Color INK{0.16f, 0.2f, 0.33f, 1};
constexpr Color MIC_IDLE{1, 1, 1, 1};
constexpr Color MIC_RECORDING{1, 1, 1, 1};  // a white face, the red microphone on it
constexpr Color GLOW{0.95f, 0.3f, 0.25f, 0.6f};
constexpr Color BAR_OFF{0.75f, 0.78f, 0.85f, 0.8f};
constexpr Color BAR_ON{0.3f, 0.75f, 0.35f, 1};

constexpr std::string_view NOTICE_TITLE = "For grown-ups";
constexpr std::string_view NOTICE_TEXT =
    "The microphone button records your child saying the line, then plays the model and "
    "your child's voice. The recording stays in this device's memory: it is never saved "
    "or sent, and it is gone when the screen closes.";

// Per run of the app: whether the notice was read, and whether the microphone said no.
struct RunState {
    bool noticeRead = false;
    bool refused = false;
};
// Only the address matters: it is the key of the runtime's slot.
const int RUN_KEY = 0;

// The reference leads into the runtime's slot, so a flag set by one button object is still there
// for the button of a later screen.
RunState& Run(Runtime& rt) {
    return rt.Slot<RunState>(&RUN_KEY, RunState{});
}

// Both anchors sit on one point of the parent, so sizeDelta is the plain size and position is
// counted from that point.
RectTransform* Place(GameObject* o, Vector2 anchor, Vector2 position, Vector2 size) {
    auto* r = o->AddComponent<RectTransform>();
    r->anchorMin = r->anchorMax = anchor;
    r->anchoredPosition = position;
    r->sizeDelta = size;
    return r;
}

// The parent owns the new object; the pointer returned is only borrowed.
GameObject* Child(GameObject* parent, std::string name) {
    return parent->AddChild(std::make_unique<GameObject>(std::move(name)));
}

// catches decides whether the picture takes presses. The aspect is kept by default, and callers
// that stretch a picture over a panel or button switch that off.
Image* ShowPicture(GameObject* o, std::string_view path, Color color, bool catches) {
    auto* image = o->AddComponent<Image>();
    image->sprite = Resources::PictureAt(path);
    image->color = color;
    image->raycastTarget = catches;
    image->preserveAspect = true;
    return image;
}

Label* Text(GameObject* o, std::string_view text, float size, Alignment alignment) {
    auto* label = o->AddComponent<Label>();
    label->text = std::string(text);
    label->fontSize = size;
    label->alignment = alignment;
    label->color = INK;
    label->raycastTarget = false;
    return label;
}

// A button of the group: a round face with an icon on it.
Button* RoundButton(GameObject* parent, std::string name, Vector2 at, std::string_view icon,
                    Image** face) {
    GameObject* o = Child(parent, std::move(name));
    Place(o, {0.5f, 0.5f}, at, {BUTTON, BUTTON});
    // The face takes the press and the icon lets it through. face may be null when the caller has
    // no need to change the picture later.
    Image* f = ShowPicture(o, "ui/button_round", MIC_IDLE, true);
    if (face) *face = f;
    GameObject* i = Child(o, "Icon");
    Place(i, {0.5f, 0.5f}, {0, 6}, {BUTTON * 0.62f, BUTTON * 0.62f});
    ShowPicture(i, icon, {1, 1, 1, 1}, false);
    return o->AddComponent<Button>();
}

// Mono samples of a clip, at its own rate (the pack's are the mixer's).
std::vector<float> Mono(const AudioClip& clip) {
    std::vector<float> mono(static_cast<std::size_t>(clip.frames()));
    // A channel count below one is read as one, which also keeps the average from dividing by
    // zero.
    const auto channels = static_cast<std::size_t>(std::max(clip.channels, 1));
    for (std::size_t f = 0; f < mono.size(); ++f) {
        float sum = 0;
        // Samples are interleaved: in a stereo clip frame 3 is the mean of samples 6 and 7.
        for (std::size_t c = 0; c < channels; ++c)
            sum += clip.Sample(f * channels + c);
        mono[f] = sum / static_cast<float>(channels);
    }
    return mono;
}

// The take as a clip of 16-bit samples: half the memory of floats, and what a device hears.
ClipRef TakeClip(std::span<const float> samples, float gain) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(SayItYourself::TAKE_CLIP);
    clip->sampleRate = AudioSystem::RATE;
    clip->channels = 1;
    clip->pcm16.resize(samples.size() * 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // The gain can push a sample past full scale, so it is clamped before the conversion;
        // otherwise it would not fit in 16 bits.
        const float v = std::clamp(samples[i] * gain, -1.0f, 1.0f);
        const auto s = static_cast<int16_t>(std::lround(v * 32767.0f));
        // Two bytes a sample, low byte first: 0.5 becomes 16384, or 0x4000, stored as 00 40. The
        // cast to unsigned keeps the bits of negative samples.
        clip->pcm16[2 * i] = static_cast<char>(static_cast<uint16_t>(s) & 0xff);
        clip->pcm16[2 * i + 1] = static_cast<char>((static_cast<uint16_t>(s) >> 8) & 0xff);
    }
    clip->pcm16Count = samples.size();
    return clip;
}

}  // namespace

std::string_view SayStateName(SayState state) {
    // There is no default case, so a compiler can warn when a new state is left out. A value
    // outside the enum reads as Hidden.
    switch (state) {
        case SayState::Hidden:
            return "Hidden";
        case SayState::Ready:
            return "Ready";
        case SayState::Notice:
            return "Notice";
        case SayState::Asking:
            return "Asking";
        case SayState::Recording:
            return "Recording";
        case SayState::Model:
            return "Model";
        case SayState::Own:
            return "Own";
        case SayState::Done:
            return "Done";
    }
    return "Hidden";
}

// Silence is tested first and gives one star even when the model has no measured length. For a
// model of 2 s the bar for three stars is 60 percent: 1.3 s spoken gives three, 1 s gives two. The
// negated comparisons also catch NaN.
int32_t StarsFor(double spoken, double model) {
    if (!(spoken > 0)) return 1;
    if (!(model > 0)) return 3;
    return spoken >= 0.6 * model ? 3 : 2;
}

// The tree comes back outside any runtime, and the caller adds it. The pointers stored in self are
// borrowed from objects that the root owns.
std::unique_ptr<GameObject> SayItYourself::Make(Vector2 place) {
    auto root = std::make_unique<GameObject>(std::string(ROOT));
    root->AddComponent<Canvas>()->sortingOrder = ON_TOP;
    auto* full = root->AddComponent<RectTransform>();
    full->anchorMin = {0, 0};
    full->anchorMax = {1, 1};
    full->sizeDelta = {0, 0};
    // Presses on it are its own: the dialogue's tap-anywhere leaves them alone.
    root->AddComponent<OverlayControl>();
    // The model and the take play through this source while SetState has the other sound turned
    // down, so it is marked to keep its own loudness.
    auto* player = root->AddComponent<AudioSource>();
    player->playOnAwake = false;
    player->ducking = Ducking::Kept;
    auto* self = root->AddComponent<SayItYourself>();
    self->_player = player;

    GameObject* group = Child(root.get(), "Group");
    Place(group, {0.5f, 0}, place, {560, 150});
    self->_group = group;
    GameObject* glow = Child(group, "Glow");
    Place(glow, {0.5f, 0.5f}, {-200, 0}, {BUTTON * 1.45f, BUTTON * 1.45f});
    self->_glow = ShowPicture(glow, "ui/dot", GLOW, false);
    glow->SetActive(false);
    Button* mic = RoundButton(group, "Mic", {-200, 0}, "ui/microphone", &self->_micFace);
    mic->AddListener(*self, [self] { self->Press(); });

    GameObject* meter = Child(group, "Meter");
    Place(meter, {0.5f, 0.5f}, {-80, 0}, {120, 100});
    for (int i = 0; i < METER_BARS; ++i) {
        GameObject* bar = Child(meter, "Bar" + std::to_string(i + 1));
        // Heights run 24, 40, 56, 72, 88 and centres from -48 to 48, so the row is centred and
        // fits the meter's 120 by 100.
        const float h = 24 + 16.0f * static_cast<float>(i);
        Place(bar, {0.5f, 0.5f}, {-48 + 24.0f * static_cast<float>(i), 0}, {16, h});
        auto* image = bar->AddComponent<Image>();
        image->sprite = Resources::PictureAt("ui/white");
        image->color = BAR_OFF;
        image->raycastTarget = false;
        self->_meter.push_back(image);
    }
    meter->SetActive(false);

    // Replay takes the meter's place in the row. They do not collide, because Show has the meter
    // on only in Recording and this button only in Done.
    Button* replay = RoundButton(group, "Replay", {-80, 0}, "ui/listen_again", nullptr);
    replay->AddListener(*self, [self] { self->Replay(); });
    self->_replay = replay->gameObject();
    self->_replay->SetActive(false);
    GameObject* stars = Child(group, "Stars");
    Place(stars, {0.5f, 0.5f}, {65, 0}, {170, 56});
    for (int i = 0; i < 3; ++i) {
        GameObject* star = Child(stars, "Star" + std::to_string(i + 1));
        Place(star, {0.5f, 0.5f}, {-55 + 55.0f * static_cast<float>(i), 0}, {52, 52});
        self->_starImages.push_back(ShowPicture(star, "ui/star_empty", {1, 1, 1, 1}, false));
    }
    stars->SetActive(false);

    // The word to parents, over the whole screen; nothing behind it takes a press.
    GameObject* notice = Child(root.get(), "Notice");
    auto* cover = notice->AddComponent<RectTransform>();
    cover->anchorMin = {0, 0};
    cover->anchorMax = {1, 1};
    cover->sizeDelta = {0, 0};
    ShowPicture(notice, "ui/dimmer", {1, 1, 1, 1}, true)->preserveAspect = false;
    GameObject* panel = Child(notice, "Panel");
    Place(panel, {0.5f, 0.5f}, {0, 0}, {820, 470});
    ShowPicture(panel, "ui/panel", {1, 1, 1, 1}, true)->preserveAspect = false;
    GameObject* title = Child(panel, "Title");
    Place(title, {0.5f, 1}, {0, -60}, {740, 70});
    Text(title, NOTICE_TITLE, 44, Alignment::MiddleCenter);
    GameObject* body = Child(panel, "Text");
    Place(body, {0.5f, 0.5f}, {0, 10}, {740, 220});
    Text(body, NOTICE_TEXT, 28, Alignment::MiddleCenter);
    // This lambda may capture by reference because it is called only within Make. The listener
    // inside it outlives Make, so it copies self and op.
    auto noticeButton = [&](std::string name, float x, std::string_view text,
                            void (SayItYourself::*op)()) {
        GameObject* b = Child(panel, std::move(name));
        Place(b, {0.5f, 0}, {x, 70}, {260, 90});
        ShowPicture(b, "ui/button", {1, 1, 1, 1}, true)->preserveAspect = false;
        GameObject* t = Child(b, "Text");
        auto* r = t->AddComponent<RectTransform>();
        r->anchorMin = {0, 0};
        r->anchorMax = {1, 1};
        r->sizeDelta = {0, 0};
        Text(t, text, 36, Alignment::MiddleCenter)->color = {1, 1, 1, 1};
        b->AddComponent<Button>()->AddListener(*self, [self, op] { (self->*op)(); });
    };
    noticeButton("Start", -150, "Start", &SayItYourself::NoticeStart);
    noticeButton("NotNow", 150, "Not now", &SayItYourself::NoticeNotNow);
    notice->SetActive(false);
    self->_notice = notice;
    // The group starts switched off and appears when SetModel brings a line and leaves Hidden.
    group->SetActive(false);
    return root;
}

void SayItYourself::Describe(Describer& d) {
    d.State("_state", _stateName);
    d.State("_stars", _stars);
    // The doubles are shown as float copies, which last only for this call.
    float spoken = static_cast<float>(_spokenSeconds);
    float model = static_cast<float>(_modelSeconds);
    float take = static_cast<float>(_takeSeconds);
    d.State("_spokenSeconds", spoken);
    d.State("_modelSeconds", model);
    d.State("_takeSeconds", take);
    d.State("_gainDb", _gainDb);
    d.State("_level", _level);
    d.Op("Press", this, &SayItYourself::Press);
    d.Op("Replay", this, &SayItYourself::Replay);
    d.Op("NoticeStart", this, &SayItYourself::NoticeStart);
    d.Op("NoticeNotNow", this, &SayItYourself::NoticeNotNow);
}

// Brings the objects in line with the state the component starts in, before any SetState.
void SayItYourself::Awake() {
    Show();
}

void SayItYourself::SetState(SayState state) {
    _state = state;
    _stateName = std::string(SayStateName(state));
    if (AudioSystem* audio =
            gameObject()->runtime() ? gameObject()->runtime()->services().audio : nullptr) {
        // Sound behind is lowered while the microphone listens and while the two voices are
        // compared. The other states set the factor back to 1, so leaving a round through SetState
        // restores the music.
        const bool quietBehind =
            state == SayState::Recording || state == SayState::Model || state == SayState::Own;
        // Decibels to an amplitude factor: 20 dB down would be 0.1.
        audio->SetDucking(quietBehind ? std::pow(10.0f, -DUCK_DB / 20) : 1.0f);
    }
    Show();
}

void SayItYourself::Show() {
    // The group is set only by Make; without it there is nothing to show.
    if (!_group) return;
    _group->SetActive(_state != SayState::Hidden);
    if (_notice) _notice->SetActive(_state == SayState::Notice);
    const bool recording = _state == SayState::Recording;
    if (_glow) _glow->gameObject()->SetActive(recording);
    if (_micFace) {
        // The app's blue round button, red while it listens.
        _micFace->sprite = Resources::PictureAt(recording ? "ui/dot" : "ui/button_round");
        _micFace->color = recording ? MIC_RECORDING : MIC_IDLE;
    }
    // The meter object has no pointer of its own and is reached as the parent of its first bar;
    // the stars' row below works the same way.
    if (!_meter.empty()) _meter.front()->gameObject()->parent()->SetActive(recording);
    if (_replay) _replay->SetActive(_state == SayState::Done);
    if (!_starImages.empty()) {
        _starImages.front()->gameObject()->parent()->SetActive(_state == SayState::Done);
        // With two stars, images 0 and 1 are filled and image 2 stays empty.
        for (std::size_t i = 0; i < _starImages.size(); ++i)
            _starImages[i]->sprite = Resources::PictureAt(
                static_cast<int32_t>(i) < _stars ? "ui/star" : "ui/star_empty");
    }
}

void SayItYourself::SetModel(ClipRef line, AudioSource* screenVoice) {
    _screenVoice = screenVoice;
    // Hearing the same line again, known by its name, keeps the take, the stars and a running
    // recording. The screen's voice is stored before this test, so it is up to date either way.
    if (line && _model && line->name == _model->name) return;
    // The running round is stopped before its model and take are replaced.
    Abandon();
    _model = std::move(line);
    _take = nullptr;
    _stars = 0;
    _spokenSeconds = _takeSeconds = 0;
    _gainDb = 0;
    _modelMono = _model ? Mono(*_model) : std::vector<float>{};
    // Measured in the same way as the take's length in FinishRecording, so StarsFor compares like
    // with like.
    _modelSeconds = VoiceActivity::Of(_modelMono).spokenSpan();
    SetState(_model ? SayState::Ready : SayState::Hidden);
}

void SayItYourself::Press() {
    switch (_state) {
        case SayState::Ready:
        case SayState::Done:
        case SayState::Model:
        case SayState::Own:
            // Playback ends before the notice or a new capture, so that neither the old model nor
            // the old take is recorded.
            if (_player) _player->Stop();
            if (!Run(*gameObject()->runtime()).noticeRead) {
                SetState(SayState::Notice);
                return;
            }
            BeginCapture();
            return;
        // The second press ends the recording, and what was heard so far is scored.
        case SayState::Recording:
            FinishRecording();
            return;
        case SayState::Asking:
            // A question the user left unanswered: pressing again gives up asking.
            if (_mic) _mic->Stop();
            _mic = nullptr;
            SetState(SayState::Ready);
            return;
        // The notice has its own two buttons, so the microphone button does nothing behind it.
        case SayState::Hidden:
        case SayState::Notice:
            return;
    }
}

void SayItYourself::NoticeStart() {
    if (_state != SayState::Notice) return;
    // Set only here, so after "Not now" the next press shows the notice again.
    Run(*gameObject()->runtime()).noticeRead = true;
    BeginCapture();
}

void SayItYourself::NoticeNotNow() {
    if (_state == SayState::Notice) SetState(SayState::Ready);
}

void SayItYourself::BeginCapture() {
    Backend* backend = gameObject()->runtime()->services().backend;
    Microphone* mic = backend ? backend->microphone() : nullptr;
    if (!mic) {
        SetState(SayState::Hidden);
        return;
    }
    // The model line never sounds into the take.
    if (_screenVoice) _screenVoice->Stop();
    // Stored before the checks below, because Refuse stops the microphone through _mic and Update
    // polls it while the answer is open.
    _mic = mic;
    mic->Start();
    if (mic->state() == MicrophoneState::Refused) return Refuse(mic->problem());
    if (mic->state() == MicrophoneState::Asking) {
        SetState(SayState::Asking);
        return;
    }
    // Any state other than Refused or Asking lands here. If the microphone is not capturing after
    // all, Listen ends the recording in the next Update.
    StartRecording();
}

void SayItYourself::StartRecording() {
    _capture.clear();
    // Room for the longest take is reserved at once, so the appends in Listen do not have to move
    // the samples.
    _capture.reserve(static_cast<std::size_t>(LIMIT_SECONDS * AudioSystem::RATE));
    _activity = VoiceActivity{};
    _take = nullptr;
    _stars = 0;
    _recordingSince = gameObject()->runtime()->time().time;
    SetState(SayState::Recording);
}

// Lets SayItWatch::Offered keep the button away from later screens after a single refusal.
bool SayItYourself::RefusedInRun(Runtime& runtime) {
    return Run(runtime).refused;
}

void SayItYourself::Refuse(const std::string& why) {
    // As the user's answer stands until the app starts again, so does this.
    Run(*gameObject()->runtime()).refused = true;
    if (_mic) _mic->Stop();
    Log::Line("Say it yourself: " + (why.empty() ? std::string("no microphone") : why) +
              "; the record button is hidden.");
    _mic = nullptr;
    SetState(SayState::Hidden);
}

void SayItYourself::Update() {
    Runtime* rt = gameObject()->runtime();
    Backend* backend = rt ? rt->services().backend : nullptr;
    // A microphone that went (unplugged, or a script's `mic`) is never touched again.
    if (_mic && (!backend || backend->microphone() != _mic)) {
        _mic = nullptr;
        // The round is dropped without a score. A microphone that is still there but has stopped
        // capturing is handled in Listen instead, where the samples received are used.
        if (_state == SayState::Recording || _state == SayState::Asking) SetState(SayState::Ready);
    }
    switch (_state) {
        case SayState::Asking:
            if (!_mic) return;
            // The answer is polled once per Update; as long as neither state is reported, the wait
            // goes on.
            if (_mic->state() == MicrophoneState::Capturing)
                StartRecording();
            else if (_mic->state() == MicrophoneState::Refused)
                Refuse(_mic->problem());
            return;
        case SayState::Recording:
            Listen();
            return;
        case SayState::Model:
            // One source plays both clips in turn. Play comes before the change to Own, since in
            // that state a silent player means the take is over.
            if (_player && !_player->isPlaying()) {
                _player->SetClip(_take);
                _player->Play();
                SetState(SayState::Own);
            }
            return;
        case SayState::Own:
            if (_player && !_player->isPlaying()) SetState(SayState::Done);
            return;
        default:
            return;
    }
}

void SayItYourself::Listen() {
    // Capture that stops by itself ends the recording as a press would, with the samples so far.
    if (!_mic || _mic->state() != MicrophoneState::Capturing) {
        FinishRecording();
        return;
    }
    const auto limit = static_cast<std::size_t>(LIMIT_SECONDS * AudioSystem::RATE);
    float block[1024];
    // Takes everything that is waiting, in blocks of up to 1024 samples. The last read is cut to
    // the room left, so the capture never passes the limit, and a read of zero leaves the rest to
    // the next Update.
    while (_capture.size() < limit) {
        const std::size_t n =
            _mic->Read(block, std::min<std::size_t>(std::size(block), limit - _capture.size()));
        if (n == 0) break;
        _capture.insert(_capture.end(), block, block + n);
        _activity.Feed({block, n});
    }
    _level = _activity.level();
    // The meter: a bar for every 10 dB above -60 dBFS; the glow breathes.
    const int lit = std::clamp(static_cast<int>((_level + 60) / 10), 0, METER_BARS);
    // At -35 the sum gives 2.5, so two bars light up. Levels under -60 are clamped to no bar, and
    // from -10 upwards all five are lit.
    for (int i = 0; i < static_cast<int>(_meter.size()); ++i)
        _meter[static_cast<std::size_t>(i)]->color = i < lit ? BAR_ON : BAR_OFF;
    if (_glow) {
        const double t = gameObject()->runtime()->time().time - _recordingSince;
        Color c = GLOW;
        // The opacity swings between 0.35 and 0.65, 1.2 times a second, starting from 0.5.
        c.a = 0.35f + 0.3f * static_cast<float>(0.5 + 0.5 * std::sin(t * 2 * 3.14159265 * 1.2));
        _glow->color = c;
    }
    if (_activity.ended() || _capture.size() >= limit) FinishRecording();
}

void SayItYourself::FinishRecording() {
    // Reached by a press, by the end of speech, by the time limit or by lost capture. Letting go
    // of the microphone here means Update no longer watches it.
    if (_mic) _mic->Stop();
    _mic = nullptr;
    // Keep the take from just before the first speech to just after the last.
    const VoiceActivity heard = VoiceActivity::Of(_capture);
    // Block numbers, both included. With blocks of 480 samples, for example, 10 and 99 stand for
    // samples 4800 up to 48000, before the margins are added.
    std::size_t first = 0, last = 0;
    std::span<const float> kept(_capture);
    if (heard.SpeechBlocks(first, last)) {
        const auto block = static_cast<double>(VoiceActivity::BLOCK);
        // Speech near the start would make this negative, which an unsigned index cannot hold, so
        // it stops at 0; the end is held to the capture's size in the same way.
        const auto from = static_cast<std::size_t>(
            std::max(0.0, static_cast<double>(first) * block - KEEP_BEFORE * AudioSystem::RATE));
        const auto to = std::min(_capture.size(),
                                 static_cast<std::size_t>(static_cast<double>(last + 1) * block +
                                                          KEEP_AFTER * AudioSystem::RATE));
        kept = kept.subspan(from, to - from);
    } else {
        // Nothing said: a moment of the room is enough to hear that it was quiet.
        kept = kept.first(std::min<std::size_t>(kept.size(), AudioSystem::RATE));
    }
    _spokenSeconds = heard.spokenSpan();
    _level = VoiceActivity::QUIET_DB;
    const float gain = LoudnessMatch::Gain(kept, _modelMono);
    // The gain in decibels, for display: 1 is 0 dB and 2 is about 6 dB.
    _gainDb = 20 * std::log10(gain);
    // kept only looks into _capture, while TakeClip copies the samples, so the capture must not be
    // freed before this line.
    _take = TakeClip(kept, gain);
    _takeSeconds = _take->length();
    _stars = StarsFor(_spokenSeconds, _modelSeconds);
    // Drop the raw capture at once: only the take is kept.
    std::vector<float>().swap(_capture);
    PlayModel();
}

// Shared by a finished recording and by Replay. It starts only the model; Update then goes on to
// the take and to Done, so a replay runs the same course.
void SayItYourself::PlayModel() {
    if (!_player || !_model || !_take) return;
    _player->SetClip(_model);
    _player->Play();
    SetState(SayState::Model);
}

void SayItYourself::Replay() {
    if (_state == SayState::Done) PlayModel();
}

// Stops the round but leaves _state alone; SetModel and OnDisable set it afterwards.
void SayItYourself::Abandon() {
    if (_mic) {
        Runtime* rt = gameObject() ? gameObject()->runtime() : nullptr;
        Backend* backend = rt ? rt->services().backend : nullptr;
        // The stored pointer is compared with the backend's current microphone before it is used,
        // because the device may have been replaced since.
        if (backend && backend->microphone() == _mic) _mic->Stop();
        _mic = nullptr;
    }
    if (_player) _player->Stop();
    // Swapping with an empty vector gives the memory back, which clear would not do.
    std::vector<float>().swap(_capture);
}

// Hidden and Done stay as they are; a round cut short falls back to Ready, since Abandon has
// stopped its microphone and its player.
void SayItYourself::OnDisable() {
    Abandon();
    // Only the state: the objects may be going with the scene. The music comes back.
    if (_state != SayState::Hidden && _state != SayState::Done) _state = SayState::Ready;
    _stateName = std::string(SayStateName(_state));
    // SetState is not called here, so the loudness is restored directly; otherwise the music would
    // stay low after a round cut off midway.
    if (Runtime* rt = gameObject()->runtime())
        if (AudioSystem* audio = rt->services().audio) audio->SetDucking(1);
}

}  // namespace pw
