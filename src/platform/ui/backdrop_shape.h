// Keeps an element at one shape, sized from its parent's rectangle, whatever the
// screen's shape: Cover covers the parent (a backdrop picture that reaches every
// edge of the screen, its middle kept and what is over cut off), Contain lies
// inside it. The element's anchors and pivot stay; its size (sizeDelta) is set. The UI
// applies it every frame before pointer events and drawing.
//
// Fields, in order: fit, ratio (width over height).
#pragma once

#include <string_view>

#include "platform/core/component.h"
#include "platform/ui/rect.h"

namespace pw {

enum class ShapeFit { Cover, Contain };

template <>
struct FieldTraits<ShapeFit> {
    static Json ToJson(ShapeFit v);
    static Result<> FromJson(ShapeFit& v, const Json& j, FieldContext&);
};

class BackdropShape final : public Component {
  public:
    static constexpr std::string_view TYPE = "BackdropShape";

    ShapeFit fit = ShapeFit::Cover;
    float ratio = 16.0f / 9;

    std::string_view TypeName() const override { return TYPE; }
    std::string_view DumpKey() const override { return "backdropShape"; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<BackdropShape>(*this);
    }
    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    // Sizes the element for a parent whose rectangle is `parent`.
    void Apply(Rect parent);
};

}  // namespace pw
