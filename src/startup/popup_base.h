// A popup panel with a title and a description, both emptied when it starts so that
// whoever opens it fills them. Shows and hides as every AnimatedUI does.
//
// Fields, in order: imgDimmer, box, Duration (from AnimatedUI), tmpTitle, tmpDesc.
#pragma once

#include <string_view>

#include "startup/animated_ui.h"

namespace pw {

class RichTextLabel;

class PopupBase final : public Typed<PopupBase, AnimatedUI> {
  public:
    static constexpr std::string_view TYPE = "PopupBase";

    RichTextLabel* tmpTitle = nullptr;
    RichTextLabel* tmpDesc = nullptr;

    void Describe(Describer& d) override;

    void Start() override;
};

}  // namespace pw
