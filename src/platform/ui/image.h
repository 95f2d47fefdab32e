// An image: a picture drawn over its rect transform's rectangle, tinted by `color`
// (alpha fades it). `overrideSprite`, when set, is shown in place of `sprite` without
// forgetting it; clearing it shows `sprite` again. An image with no picture draws a
// plain rectangle of its colour (dimmers and panels).
//
// Fields, in order: sprite, color, overrideSprite, raycastTarget, enabled,
// preserveAspect (fit the picture inside the rectangle keeping its proportions).
#pragma once

#include <string_view>

#include "platform/res/picture.h"
#include "platform/ui/graphic.h"

namespace pw {

class Image final : public Typed<Image, Graphic> {
  public:
    static constexpr std::string_view TYPE = "Image";

    PictureRef sprite;
    PictureRef overrideSprite;
    bool preserveAspect = false;

    std::string_view DumpKey() const override { return "image"; }
    void Describe(Describer& d) override;
    DrawLook::Kind drawKind() const override { return DrawLook::Kind::Image; }

    // The picture that is drawn: the override picture if set, else the sprite.
    const PictureRef& activeSprite() const { return overrideSprite ? overrideSprite : sprite; }
};

}  // namespace pw
