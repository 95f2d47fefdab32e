/*
 * Moves an element between the pose where content placed it and poses out of view, and reads and
 * writes the settings of those moves as JSON. The in pose is captured once, before anything shifts
 * the element, and the out poses are worked out from it. MoveIn and MoveOut check the state and
 * hand a target to Play, which either jumps there or starts a tween that writes the pose through
 * SetPose. The state decides who may write the position: the tween while a move runs, Update while
 * the element rests out.
 */
#include "platform/anim/animated_element.h"

#include <array>
#include <cmath>

#include "platform/anim/tween_system.h"
#include "platform/anim/tweens.h"
#include "platform/core/game_object.h"
#include "platform/core/per_runtime.h"
#include "platform/core/reference_screen.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"

namespace pw {

namespace {

PerRuntime<bool> g_autoMoveIn{true};  // one switch per runtime

// Indexed by the enumerator's value, so the order must match ElementState.
constexpr std::array<std::string_view, 4> STATE_NAMES = {"in", "out", "movingIn", "movingOut"};

// Reads and writes MoveSettings through its own field list, so that the keys are
// written down once.
class SettingsToJson final : public Describer {
  public:
    // Starts as an object, not null, so the result is an object whatever fields are visited.
    Json out = Json::object();

  protected:
    void OnField(std::string_view name, FieldAccess& field) override {
        out[std::string(name)] = field.ToJson();
    }
};

// Visits the fields of a MoveSettings and fills those whose key is present; a missing key leaves
// the field as it was. Only the first error is kept, and later fields are then not read.
class SettingsFromJson final : public Describer {
  public:
    SettingsFromJson(const Json& j, FieldContext& ctx) : _json(j), _ctx(ctx) {}
    std::string error;
    std::vector<std::string> names;

  protected:
    void OnField(std::string_view name, FieldAccess& field) override {
        // Recorded before any return, so the caller can tell unknown keys from known ones that
        // were left out.
        names.emplace_back(name);
        if (!error.empty()) return;
        auto it = _json.find(name);
        if (it == _json.end()) return;
        if (auto read = field.FromJson(*it, _ctx); !read)
            error = std::string(name) + ": " + read.Error().problem;
    }

  private:
    const Json& _json;
    FieldContext& _ctx;
};

}  // namespace

std::string_view ElementStateName(ElementState state) {
    return STATE_NAMES[static_cast<std::size_t>(state)];
}

// Accepts only the two resting states, although ToJson can also give movingIn and movingOut: a
// running move cannot be restored from its name.
Result<> FieldTraits<ElementState>::FromJson(ElementState& v, const Json& j, FieldContext&) {
    if (j == "in") {
        v = ElementState::In;
    } else if (j == "out") {
        v = ElementState::Out;
    } else {
        return Fail("expected the state an element starts in: in or out");
    }
    return {};
}

void MoveSettings::Describe(Describer& d) {
    d.Field("offset", offset);
    d.Field("scale", scale);
    d.Field("fade", fade);
    d.Field("alpha", alpha);
    d.Field("duration", duration);
    d.Field("delay", delay);
    d.Field("ease", ease);
}

Json FieldTraits<MoveSettings>::ToJson(const MoveSettings& v) {
    // Describe is not const because it also serves reading, so it runs on a copy.
    MoveSettings copy = v;
    SettingsToJson writer;
    copy.Describe(writer);
    return writer.out;
}

Result<> FieldTraits<MoveSettings>::FromJson(MoveSettings& v, const Json& j, FieldContext& ctx) {
    if (!j.is_object()) return Fail("expected an object of move settings");
    // Work goes on in a copy that starts from the present values: keys left out keep them, and v
    // stays untouched if any check below fails.
    MoveSettings read = v;
    SettingsFromJson reader(j, ctx);
    read.Describe(reader);
    if (!reader.error.empty()) return Fail(reader.error);
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const std::string& n : reader.names)
            known = known || n == key;
        if (!known) {
            std::string list;
            // Joins the names for the message: "offset, scale, fade, alpha, duration, delay or
            // ease".
            for (std::size_t i = 0; i < reader.names.size(); ++i)
                list += (i == 0                         ? ""
                         : i + 1 == reader.names.size() ? " or "
                                                        : ", ") +
                        reader.names[i];
            return Fail("unknown key \"" + key + "\"; expected " + list);
        }
    }
    if (read.duration < 0) return Fail("duration: must not be negative");
    if (read.delay < 0) return Fail("delay: must not be negative");
    if (read.alpha < 0 || read.alpha > 1) return Fail("alpha: expected a number from 0 to 1");
    v = read;
    return {};
}

// The component pointers and the tween are not copied, as they belong to the other element's
// object; EnsureCaptured looks the components up again. The captured in pose is copied, because
// the copy may be standing out of view and could not read it from its own position.
AnimatedElement::AnimatedElement(const AnimatedElement& other)
    : Typed(other),
      moveIn(other.moveIn),
      moveOut(other.moveOut),
      autoMoveIn(other.autoMoveIn),
      // A copy has no running move: one caught moving starts out, and moves in when told.
      _state(other._state == ElementState::In ? ElementState::In : ElementState::Out),
      _outByMoveIn(other._outByMoveIn),
      _outFor(other._outFor),
      _captured(other._captured),
      _in(other._in) {}

void AnimatedElement::Describe(Describer& d) {
    d.Field("moveIn", moveIn);
    d.Field("moveOut", moveOut);
    d.Field("autoMoveIn", autoMoveIn);
    d.Field("state", _state);
    d.Op("MoveIn", this, &AnimatedElement::MoveIn);
    d.Op("MoveOut", this, &AnimatedElement::MoveOut);
}

void AnimatedElement::SetAutoMoveIn(bool on) {
    g_autoMoveIn = on;
}

bool AnimatedElement::AutoMoveIn() {
    return g_autoMoveIn;
}

void AnimatedElement::Awake() {
    EnsureCaptured();
}

void AnimatedElement::OnEnable() {
    EnsureCaptured();
    if (g_autoMoveIn.get() && autoMoveIn) MoveIn();
}

// Looks the components up on every call but captures the pose only once. Without a game object it
// does nothing, and callers then find _captured still false.
void AnimatedElement::EnsureCaptured() {
    if (!gameObject()) return;
    _rect = GetComponent<RectTransform>();
    _graphic = GetComponent<Graphic>();
    if (_captured) return;
    // Must come before the jump below, since OffPose builds on _in.
    _in = CurrentPose();
    _captured = true;
    if (_state == ElementState::Out) {
        SetPose(OffPose(moveIn, _in.alpha));
        _outByMoveIn = true;
        _outFor = ReferenceScreen::Size();
    }
}

AnimatedElement::Pose AnimatedElement::CurrentPose() const {
    const Transform& t = gameObject()->transform();
    Pose p;
    p.position = _rect ? _rect->anchoredPosition : Vector2{t.localPosition.x, t.localPosition.y};
    p.scale = t.localScale;
    // Without a graphic the alpha is a neutral 1, which SetPose then ignores.
    p.alpha = _graphic ? _graphic->color.a : 1;
    return p;
}

void AnimatedElement::SetPose(const Pose& pose) {
    Transform& t = gameObject()->transform();
    if (_rect) {
        _rect->anchoredPosition = pose.position;
    } else {
        t.localPosition.x = pose.position.x;
        t.localPosition.y = pose.position.y;
    }
    t.localScale = pose.scale;
    if (_graphic) _graphic->color.a = pose.alpha;
}

namespace {
// The offset on the screen as it is: a move off the design screen goes as much further as
// the screen grew along it (nothing on the design's own screen).
Vector2 OffsetOnScreen(Vector2 offset) {
    // For a design width of 1280 and a screen 1600 wide, an offset of -900 becomes -900 - 320 =
    // -1220, while 600 is under the limit of 640 and stays 600.
    auto away = [](float o, float designSide, float side) {
        return std::abs(o) >= designSide / 2 ? o + std::copysign(side - designSide, o) : o;
    };
    return {away(offset.x, ReferenceScreen::WIDTH, ReferenceScreen::Width()),
            away(offset.y, ReferenceScreen::HEIGHT, ReferenceScreen::Height())};
}
}  // namespace

AnimatedElement::Pose AnimatedElement::OffPose(const MoveSettings& move, float keepAlpha) const {
    return {_in.position + OffsetOnScreen(move.offset), _in.scale * move.scale,
            move.fade ? move.alpha : keepAlpha};
}

void AnimatedElement::Update() {
    // Out of sight on one screen shape is out of sight on the next.
    if (!_captured || _state != ElementState::Out || _outFor == ReferenceScreen::Size()) return;
    // Only the position depends on the screen size, so scale and alpha are left alone. The offset
    // is that of the move which brought the element to rest here.
    const Vector2 at = _in.position + OffsetOnScreen((_outByMoveIn ? moveIn : moveOut).offset);
    if (_rect) {
        _rect->anchoredPosition = at;
    } else {
        Transform& t = gameObject()->transform();
        t.localPosition.x = at.x;
        t.localPosition.y = at.y;
    }
    _outFor = ReferenceScreen::Size();
}

void AnimatedElement::MoveIn() {
    EnsureCaptured();
    if (!_captured || _state == ElementState::In || _state == ElementState::MovingIn) return;
    // Passing the in alpha makes a move-in without fade visible from its start, even after a
    // move-out that faded to 0.
    if (_state == ElementState::Out) SetPose(OffPose(moveIn, _in.alpha));
    Play(_in, moveIn, ElementState::MovingIn, ElementState::In);
}

void AnimatedElement::MoveOut() {
    EnsureCaptured();
    if (!_captured || _state == ElementState::Out || _state == ElementState::MovingOut) return;
    // Tells Update to use the move-out's offset once the element rests out.
    _outByMoveIn = false;
    // The present alpha is kept when the move does not fade: turned back from a fading move-in at
    // 0.4, the element leaves at 0.4.
    Play(OffPose(moveOut, CurrentPose().alpha), moveOut, ElementState::MovingOut,
         ElementState::Out);
}

void AnimatedElement::Play(const Pose& target, const MoveSettings& move, ElementState moving,
                           ElementState end) {
    // A killed tween runs no completion callback, so the move being replaced cannot set its end
    // state later.
    _tween.Kill();
    // A duration of 0 with a delay still goes through the tween, so the delay is kept.
    if (!TweenSystem::Current() || (move.duration <= 0 && move.delay <= 0)) {
        SetPose(target);
        _state = end;
        _outFor = ReferenceScreen::Size();
        return;
    }
    _state = moving;
    _tween = Tweens::To<Pose>(
                 gameObject(), [this] { return CurrentPose(); },
                 [this](const Pose& p) { SetPose(p); }, target, move.duration, "AnimatedElement")
                 .SetDelay(move.delay)
                 .SetEase(move.ease)
                 .OnComplete([this, end] {
                     _state = end;
                     _outFor = ReferenceScreen::Size();
                 });
}

}  // namespace pw
