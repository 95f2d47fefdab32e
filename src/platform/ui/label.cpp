/*
 * Lays out a label's text on demand and keeps the result. Each request compares the current inputs
 * with those of the last layout and lays out again only on a difference. The colours shown are a
 * separate copy, refreshed by each new layout or by UpdateVertexData.
 */
#include "platform/ui/label.h"

#include "platform/core/game_object.h"
#include "platform/ui/find_component.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace pw {

// A copy lays itself out afresh: layouts are runtime state.
Label::Label(const Label& other)
    : Typed(other),
      text(other.text),
      fontSize(other.fontSize),
      alignment(other.alignment),
      enableWordWrapping(other.enableWordWrapping),
      _markup(other._markup) {}

void Label::Describe(Describer& d) {
    d.Field("text", text);
    d.Field("color", color);
    d.Field("fontSize", fontSize);
    d.Field("alignment", alignment);
    d.Field("enableWordWrapping", enableWordWrapping);
    d.Field("raycastTarget", raycastTarget);
    d.Field("enabled", _enabled);
}

Label::Inputs Label::CurrentInputs(Rect area) const {
    Inputs in;
    in.text = text;
    in.color = color;
    in.fontSize = fontSize;
    in.alignment = alignment;
    in.wrap = enableWordWrapping;
    in.area = area;
    in.measurer = &UiSystem::Measurer();
    return in;
}

namespace {
// An empty rectangle stands in when there is no object or rect transform.
Rect OwnRect(const Component& c) {
    GameObject* o = c.gameObject();
    RectTransform* rt = o ? FindComponent<RectTransform>(*o) : nullptr;
    return rt ? rt->rect() : Rect{};
}
}  // namespace

TextLayout& Label::textInfo() {
    return LayoutIn(OwnRect(*this));
}

TextLayout& Label::LayoutIn(Rect area) {
    // Compared field by field, so that an unchanged label copies nothing.
    const Inputs& in = _inputs;
    // The measurer is compared by address, so switching to another one also forces a new layout.
    bool same = _laidOut && in.text == text && in.color == color && in.fontSize == fontSize &&
                in.alignment == alignment && in.wrap == enableWordWrapping && in.area == area &&
                in.measurer == &UiSystem::Measurer();
    if (!same) {
        // Must come before LayOut, which takes its area and measurer from _inputs.
        _inputs = CurrentInputs(area);
        LayOut();
    }
    return _layout;
}

void Label::LayOut() {
    TextStyle style;
    style.fontSize = fontSize;
    style.color = color;
    style.alignment = alignment;
    style.wrapping = enableWordWrapping ? Wrapping::Wrap : Wrapping::NoWrap;
    style.fitting = Fitting::ShrinkToFit;
    // Padding grows with the font: at size 36 it is 10.8 across and 3.6 down.
    style.paddingX = PADDING_X * fontSize;
    style.paddingY = PADDING_Y * fontSize;
    _layout = LayOutText(ParseText(text, _markup), style, _inputs.area, *_inputs.measurer);
    _laidOut = true;
    // Keeps one colour set per glyph of the new layout, and drops colours pushed for the old one.
    UpdateVertexData();
}

void Label::UpdateVertexData() {
    _shown.resize(_layout.glyphs.size());
    for (std::size_t i = 0; i < _layout.glyphs.size(); ++i)
        _shown[i] = _layout.glyphs[i].colors;
}

const std::vector<std::array<Color, 4>>& Label::shownColors() {
    // Called for its effect: a stale layout is remade, which refills _shown.
    textInfo();
    return _shown;
}

}  // namespace pw
