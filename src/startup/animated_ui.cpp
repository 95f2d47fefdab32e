/*
 * Opens and closes a popup by running two tweens side by side, one on the dimmer's opacity and one
 * on the box's scale. The scale tween carries the completion callback, so it decides when a Show
 * or Hide counts as finished.
 */
#include "startup/animated_ui.h"

#include "platform/anim/tweens.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"

namespace pw {

void AnimatedUI::Describe(Describer& d) {
    d.Field("imgDimmer", imgDimmer);
    d.Field("box", box);
    // Duration is a compile-time constant, so the describer gets a copy and cannot change the real
    // value.
    float duration = Duration;
    d.Field("Duration", duration);
    d.Op("Show", this, &AnimatedUI::ShowNow);
    d.Op("Hide", this, &AnimatedUI::HideNow);
}

void AnimatedUI::Awake() {
    if (imgDimmer) {
        imgDimmer->gameObject()->SetActive(false);
        Tweens::Fade(imgDimmer, 0, 0);
    }
    if (box) {
        box->transform().localScale = {0, 0, 0};
        // The box is active but has zero scale, so it is invisible while its contents can start.
        box->SetActive(true);
    }
}

void AnimatedUI::Show(std::function<void()> onShow) {
    if (imgDimmer) {
        imgDimmer->gameObject()->SetActive(true);
        Tweens::Fade(imgDimmer, DIMMER_ALPHA, Duration);
    }
    Tweens::Scale(box, 1, Duration)
        .SetEase(Ease::OutBack)
        .BindTo(gameObject())
        .OnComplete([onShow = std::move(onShow)] {
            if (onShow) onShow();
        });
}

void AnimatedUI::Hide(std::function<void()> onClose) {
    if (imgDimmer) Tweens::Fade(imgDimmer, 0, Duration);
    Tweens::Scale(box, 0, Duration)
        .SetEase(Ease::InBack)
        .BindTo(gameObject())
        .OnComplete([this, onClose = std::move(onClose)] {
            // The dimmer is switched off only here, since doing so earlier would cut its fade
            // short.
            if (imgDimmer) imgDimmer->gameObject()->SetActive(false);
            if (onClose) onClose();
        });
}

}  // namespace pw
