/*
 * Converts render modes to and from JSON, finds the outermost canvas above an object, and maps
 * points between canvas space and the screen. The camera from drawCamera() is what the two
 * mappings expect: null selects the overlay mapping of RectTransform, anything else the camera's
 * own.
 */
#include "platform/ui/canvas.h"

#include "platform/core/game_object.h"
#include "platform/space/camera.h"
#include "platform/ui/rect_transform.h"

namespace pw {

Json FieldTraits<RenderMode>::ToJson(RenderMode v) {
    return v == RenderMode::ScreenSpaceOverlay ? "ScreenSpaceOverlay" : "ScreenSpaceCamera";
}

Result<> FieldTraits<RenderMode>::FromJson(RenderMode& v, const Json& j, FieldContext&) {
    if (j == "ScreenSpaceOverlay") {
        v = RenderMode::ScreenSpaceOverlay;
    } else if (j == "ScreenSpaceCamera") {
        v = RenderMode::ScreenSpaceCamera;
    } else {
        return Fail("expected a render mode: ScreenSpaceOverlay or ScreenSpaceCamera");
    }
    return {};
}

void Canvas::Describe(Describer& d) {
    d.Field("renderMode", renderMode);
    d.Field("worldCamera", worldCamera);
    d.Field("sortingOrder", sortingOrder);
    d.Field("enabled", _enabled);
}

const Camera* Canvas::drawCamera() const {
    return renderMode == RenderMode::ScreenSpaceOverlay ? nullptr : worldCamera;
}

Canvas* Canvas::RootOf(const GameObject* object) {
    Canvas* found = nullptr;
    // The walk goes on past the first canvas and lets each higher one overwrite it, so for canvas
    // A holding canvas B holding `object` the result is A. Disabled canvases count too.
    for (const GameObject* o = object; o; o = o->parent())
        if (Canvas* c = o->GetComponent<Canvas>()) found = c;
    return found;
}

Vector2 Canvas::CanvasToScreen(Vector2 p, const Camera* camera) {
    return camera ? camera->CanvasToScreen(p) : RectTransform::CanvasToScreen(p);
}

Vector2 Canvas::ScreenToCanvas(Vector2 s, const Camera* camera) {
    return camera ? camera->ScreenToCanvas(s) : RectTransform::ScreenToCanvas(s);
}

}  // namespace pw
