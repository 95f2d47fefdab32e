/*
 * Adds two texts to AnimatedUI and blanks them in Start, so text set before Start is lost.
 */
#include "startup/popup_base.h"

#include "platform/ui/rich_text_label.h"

namespace pw {

void PopupBase::Describe(Describer& d) {
    AnimatedUI::Describe(d);
    d.Field("tmpTitle", tmpTitle);
    d.Field("tmpDesc", tmpDesc);
}

void PopupBase::Start() {
    if (tmpTitle) tmpTitle->text = "";
    if (tmpDesc) tmpDesc->text = "";
}

}  // namespace pw
