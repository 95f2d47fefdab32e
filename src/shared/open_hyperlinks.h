// Opens the link under the pointer when a rich-text label with link tags is clicked.
// The link's identifier is written to the log ("Click on Link : ID") and, when it is not
// empty, handed to Application::OpenURL, which opens only http, https and mailto links,
// through the backend and never through a shell.
//
// Fields, in order: _mRichText, _mCanvas, _mCamera (all taken on creation).
#pragma once

#include <string_view>

#include "platform/core/behaviour.h"
#include "platform/ui/pointer_click_handler.h"

namespace pw {

class RichTextLabel;
class Canvas;
class Camera;

class OpenHyperlinks final : public Typed<OpenHyperlinks, Behaviour>, public PointerClickHandler {
  public:
    static constexpr std::string_view TYPE = "OpenHyperlinks";

    OpenHyperlinks() = default;
    OpenHyperlinks(const OpenHyperlinks& other) : Typed(other), PointerClickHandler() {}

    void Describe(Describer& d) override;

    void Awake() override;
    void OnPointerClick(const PointerEvent& event) override;
    bool TakesPointer() const override { return isActiveAndEnabled(); }

  private:
    RichTextLabel* _mRichText = nullptr;
    Canvas* _mCanvas = nullptr;
    Camera* _mCamera = nullptr;  // null for a screen-space overlay canvas
};

}  // namespace pw
