/*
 * Hands an image's fields, including those inherited from Graphic, to a Describer by name.
 */
#include "platform/ui/image.h"

namespace pw {

void Image::Describe(Describer& d) {
    d.Field("sprite", sprite);
    d.Field("color", color);
    d.Field("overrideSprite", overrideSprite);
    d.Field("raycastTarget", raycastTarget);
    d.Field("enabled", _enabled);
    d.Field("preserveAspect", preserveAspect);
}

}  // namespace pw
