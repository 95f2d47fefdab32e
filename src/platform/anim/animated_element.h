// An animated element: a UI element that moves into view and out of it, as content
// configures (pictures, speech bubbles, menu items, lyric boxes). Behaviours hold
// elements in arrays and call MoveIn or MoveOut; the element does the rest.
//
// Each of the two moves is set in content (MoveSettings): the offset in reference
// pixels from the element's in position that it comes from (move-in) or goes to
// (move-out), the scale there as a factor of the in scale, whether its graphic fades and
// to which alpha, and the duration, delay and easing. The in position, scale and alpha
// are where content placed the element, read when the element first wakes.
//
// The offsets are made for the design's 1280 x 720 screen. On a larger reference screen
// (reference_screen.h) a move that leaves that screen (an offset of at least half its
// width or height) goes further by as much as the screen grew, so that an element out of
// sight stays out of sight at any screen shape; one resting out follows a change of shape.
//
// State, as `dump-object` shows it under "animated": in, out, movingIn, movingOut.
//   - An element starts out: when it wakes it jumps to where its move-in comes from.
//     Content may set "state": "in" to have it start in view, where it was placed.
//   - MoveIn from out jumps to where the move-in comes from (out of view, so the jump
//     is not seen) and moves in; from movingOut it turns back from wherever it stands.
//     The move-out likewise goes from wherever the element stands to where it goes.
//   - MoveIn of an element that is in or moving in, and MoveOut of one that is out or
//     moving out, change nothing: a running move keeps its course and timing.
//   - A move-out without fade keeps the alpha the element has; a move-in always brings
//     back the in alpha.
//   - The state changes to movingIn / movingOut at the call, delay included, and to in /
//     out when the move ends. A move of duration 0 and no delay, or any move when no
//     tween system is set up, jumps at once.
//
// The automatic move-in switch (SetAutoMoveIn) is global to the running app: it starts
// on, and while it is on an element moves in by itself each time it is enabled, unless
// its own `autoMoveIn` is off. Story and song controllers switch it off when they are
// created, and nothing in the app switches it on again, so it stays off for the rest of
// the run; scene loads leave it as it is. Each runtime has its own switch, starting on,
// so one test's switch never leaks into the next.
#pragma once

#include <string_view>

#include "platform/anim/ease.h"
#include "platform/anim/tween.h"
#include "platform/core/behaviour.h"

namespace pw {

class Graphic;
class RectTransform;

enum class ElementState { In, Out, MovingIn, MovingOut };

std::string_view ElementStateName(ElementState state);

template <>
struct FieldTraits<ElementState> {
    static Json ToJson(ElementState v) { return std::string(ElementStateName(v)); }
    // Content chooses the state an element starts in: "in" or "out".
    static Result<> FromJson(ElementState& v, const Json& j, FieldContext&);
};

// One move, as content writes it: {"offset": [-900, 0], "scale": 1, "fade": false,
// "alpha": 0, "duration": 0.5, "delay": 0, "ease": "OutBack"}; keys left out keep
// these defaults.
struct MoveSettings {
    Vector2 offset;         // reference pixels from the in position
    float scale = 1;        // times the in scale
    bool fade = false;      // whether the element's graphic fades
    float alpha = 0;        // the graphic's alpha there, when it fades
    float duration = 0.5f;  // seconds
    float delay = 0;        // seconds before the move starts
    Ease ease = Ease::OutBack;

    void Describe(Describer& d);
};

template <>
struct FieldTraits<MoveSettings> {
    static Json ToJson(const MoveSettings& v);
    static Result<> FromJson(MoveSettings& v, const Json& j, FieldContext& ctx);
};

class AnimatedElement final : public Typed<AnimatedElement, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "AnimatedElement";

    MoveSettings moveIn;
    MoveSettings moveOut;  // eased InBack unless content says otherwise
    // Whether this element takes part in the automatic move-in: content turns it off for
    // elements a behaviour moves in itself at its own moment (the main menu's, after 1 s).
    bool autoMoveIn = true;

    AnimatedElement() { moveOut.ease = Ease::InBack; }
    AnimatedElement(const AnimatedElement& other);

    std::string_view DumpKey() const override { return "animated"; }
    void Describe(Describer& d) override;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void MoveIn();
    void MoveOut();
    ElementState state() const { return _state; }

    static void SetAutoMoveIn(bool on);
    static bool AutoMoveIn();

  private:
    struct Pose {
        Vector2 position;  // anchored position, or local x and y without a RectTransform
        Vector3 scale;
        float alpha = 1;
        friend Pose Lerp(const Pose& a, const Pose& b, float k) {
            return {detail::Lerp(a.position, b.position, k), detail::Lerp(a.scale, b.scale, k),
                    detail::Lerp(a.alpha, b.alpha, k)};
        }
    };

    void EnsureCaptured();
    Pose CurrentPose() const;
    void SetPose(const Pose& pose);
    // Where `move` comes from or goes to; without fade, at alpha `keepAlpha`.
    Pose OffPose(const MoveSettings& move, float keepAlpha) const;
    void Play(const Pose& target, const MoveSettings& move, ElementState moving, ElementState end);

    ElementState _state = ElementState::Out;
    bool _outByMoveIn = true;  // resting out where the move-in comes from (else the move-out's)
    Vector2 _outFor;           // the screen size the resting-out place was worked out for
    bool _captured = false;
    Pose _in;
    RectTransform* _rect = nullptr;
    Graphic* _graphic = nullptr;
    Tween _tween;
};

}  // namespace pw
