// A canvas: the root of a tree of UI elements. A root canvas's rectangle is the whole
// reference screen (rect_transform.h), drawn either straight over the screen
// (ScreenSpaceOverlay) or through a camera that maps it onto its viewport
// (ScreenSpaceCamera, camera.h). Root canvases draw, and take the pointer, in order of
// sortingOrder (higher on top), then in hierarchy order; a canvas inside another
// draws in its parent's order. A disabled canvas hides its whole tree and catches no
// pointer.
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace pw {

class Camera;

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

template <>
struct FieldTraits<RenderMode> {
    static Json ToJson(RenderMode v);
    static Result<> FromJson(RenderMode& v, const Json& j, FieldContext&);
};

class Canvas final : public Typed<Canvas, Component> {
  public:
    static constexpr std::string_view TYPE = "Canvas";

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    Camera* worldCamera = nullptr;
    int32_t sortingOrder = 0;

    std::string_view DumpKey() const override { return "canvas"; }
    void Describe(Describer& d) override;

    bool enabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    // The camera this canvas is drawn through: null for an overlay, or for a camera
    // canvas without a camera (which then draws as an overlay).
    const Camera* drawCamera() const;
    // The outermost canvas among `object` and its parents, or null.
    static Canvas* RootOf(const GameObject* object);

    // Canvas space to the screen and back, through `camera` (null: as an overlay).
    static Vector2 CanvasToScreen(Vector2 canvasPoint, const Camera* camera);
    static Vector2 ScreenToCanvas(Vector2 screenPoint, const Camera* camera);

  private:
    bool _enabled = true;
};

}  // namespace pw
