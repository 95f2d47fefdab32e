// The popup panel: a dimmer over the screen behind a box that grows in and shrinks away,
// each in Duration seconds. Every popup starts closed (no dimmer, box at scale 0); its
// own object stays active throughout, so what is inside it (the how-to-play carousel)
// starts with the scene and keeps its state while closed.
//
// Show and Hide are never queued or refused: a call during a running tween starts its
// own tweens at once, the later call's tweens decide the final state, and each call's
// callback still runs when its own scale tween ends (for Hide, right after the dimmer
// has gone). Callbacks die with the popup.
//
// Fields, in order: imgDimmer, box, Duration. Operations for content: Show, Hide
// (without callbacks).
#pragma once

#include <functional>
#include <string_view>

#include "platform/core/behaviour.h"

namespace pw {

class Image;

class AnimatedUI : public Typed<AnimatedUI, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "AnimatedUI";
    static constexpr float Duration = 0.5f;
    static constexpr float DIMMER_ALPHA = 0.75f;

    Image* imgDimmer = nullptr;
    GameObject* box = nullptr;

    void Describe(Describer& d) override;

    void Awake() override;

    virtual void Show(std::function<void()> onShow);
    virtual void Hide(std::function<void()> onClose);

  private:
    void ShowNow() { Show({}); }
    void HideNow() { Hide({}); }
};

}  // namespace pw
