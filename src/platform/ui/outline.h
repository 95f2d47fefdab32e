// An outline around a label's text: copies of the glyphs in `effectColor`, moved
// `effectDistance` reference pixels in the eight directions and drawn under the text, so
// that letters of any colour keep an edge that reads against the background (the
// alphabet song lights its letters in colours the background alone could not carry).
// It sits on the label's object; a label without one draws no outline.
//
// Fields, in order: effectColor, effectDistance.
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace pw {

class Outline final : public Typed<Outline, Component> {
  public:
    static constexpr std::string_view TYPE = "Outline";

    Color effectColor{0, 0, 0, 1};
    float effectDistance = 2;

    std::string_view DumpKey() const override { return "outline"; }
    void Describe(Describer& d) override;
};

}  // namespace pw
