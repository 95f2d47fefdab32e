// The screen fade: a texture over the whole screen whose opacity moves by fadeSpeed per
// second of frame time, drawn in the GUI pass. It sits on a screen's main object, next to
// the controller that changes scene through it (change_scene.h).
//
// A fade starts transparent and clearing. Every scene load makes it opaque and clearing,
// so each screen comes into view from behind the overlay (1.25 s at the default speed);
// BeginFade(1) makes it darken. Each GUI pass takes a full step, clamped to 0 ... 1.
//
// Fields, in order: texture2D, fadeSpeed, _drawDepth, _alpha, _fadeDir.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/core/subscription.h"
#include "platform/res/picture.h"

namespace pw {

class Fade final : public Typed<Fade, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "Fade";

    PictureRef texture2D;
    float fadeSpeed = 0.8f;

    Fade() = default;
    // A copy starts as a new fade would: its own listener, none of the live state.
    Fade(const Fade& other) : Typed(other) { CopyFieldsFrom(other); }

    void Describe(Describer& d) override;

    void Awake() override;
    void OnGUI() override;
    void OnDestroy() override;

    // Sets the direction (1 darkens, -1 clears) and returns fadeSpeed, which the scene
    // change waits as seconds before it loads.
    float BeginFade(int32_t dir);

    float alpha() const { return _alpha; }
    int32_t fadeDir() const { return _fadeDir; }

  private:
    void OnSceneLoaded();

    int32_t _drawDepth = 0;
    float _alpha = 0;
    int32_t _fadeDir = -1;
    Subscription _listener;
};

}  // namespace pw
