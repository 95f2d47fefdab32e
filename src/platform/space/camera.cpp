/*
 * Converts points between world, camera, canvas and screen space, and finds the main camera in the
 * object tree. A world point goes through the view matrix, the projection and then the viewport;
 * ScreenPointToRay runs that path backwards. Both matrices are rebuilt from the fields and the
 * transform on each call, so a changed field takes effect at once.
 */
#include "platform/space/camera.h"

#include "platform/core/game_object.h"
#include "platform/core/reference_screen.h"
#include "platform/core/runtime.h"

namespace pw {

namespace {

// Depth first, an object before its children. An inactive or destroyed object ends the search of
// its whole subtree, so a marked camera below it is not found.
Camera* FindMain(const GameObject& o) {
    if (!o.activeSelf() || o.isDestroyed()) return nullptr;
    if (auto* c = o.GetComponent<Camera>(); c && c->mainCamera) return c;
    for (const auto& child : o.children())
        if (Camera* c = FindMain(*child)) return c;
    return nullptr;
}

}  // namespace

void Camera::Describe(Describer& d) {
    d.Field("viewportPosition", viewportPosition);
    d.Field("viewportSize", viewportSize);
    d.Field("depth", depth);
    d.Field("mainCamera", mainCamera);
    d.Field("fieldOfView", fieldOfView);
    d.Field("nearClipPlane", nearClipPlane);
    d.Field("farClipPlane", farClipPlane);
}

void Camera::CheckContent(std::vector<std::string>& problems) const {
    // Negated ranges, so that a NaN, which fails every comparison, is reported too.
    if (!(fieldOfView > 0 && fieldOfView < 180))
        problems.push_back("fieldOfView must lie between 0 and 180 degrees");
    if (!(nearClipPlane > 0 && farClipPlane > nearClipPlane))
        problems.push_back("the clip planes must have 0 < nearClipPlane < farClipPlane");
}

Camera* Camera::Main() {
    Runtime* rt = Runtime::Current();
    if (!rt) return nullptr;
    // The first match wins: `depth` plays no part, and later marked cameras are ignored.
    for (GameObject* root : rt->Roots())
        if (Camera* c = FindMain(*root)) return c;
    return nullptr;
}

Vector2 Camera::CanvasToScreen(Vector2 p) const {
    const float W = ReferenceScreen::Width(), H = ReferenceScreen::Height();
    float x = (viewportPosition.x + p.x / W * viewportSize.x) * W;
    // With H = 800, a viewport y of 0.5 and height of 0.5, p.y = 400 gives yUp = 600, so screen y
    // 200.
    float yUp = (viewportPosition.y + p.y / H * viewportSize.y) * H;
    return {x, H - yUp};
}

Vector2 Camera::ScreenToCanvas(Vector2 s) const {
    const float W = ReferenceScreen::Width(), H = ReferenceScreen::Height();
    // A viewport of zero size has no inverse; 0 stands in for an infinity or NaN.
    auto div = [](float v, float by) { return by == 0 ? 0.0f : v / by; };
    float x = div(s.x / W - viewportPosition.x, viewportSize.x) * W;
    float y = div((H - s.y) / H - viewportPosition.y, viewportSize.y) * H;
    return {x, y};
}

float Camera::aspect() const {
    const float W = ReferenceScreen::Width(), H = ReferenceScreen::Height();
    float h = viewportSize.y * H;
    return h == 0 ? 1 : viewportSize.x * W / h;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Unit scale keeps view.z in world units, which the clip planes and WorldToScreenPoint's z
    // rely on.
    return Matrix4x4::TRS(t.position(), t.rotation(), Vector3::One()).Inverse();
}

Matrix4x4 Camera::projectionMatrix() const {
    return Matrix4x4::Perspective(fieldOfView, aspect(), nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
    Vector2 s = ViewToScreenPoint(view);
    return {s.x, s.y, view.z};
}

Vector2 Camera::ViewToScreenPoint(Vector3 view) const {
    const float W = ReferenceScreen::Width(), H = ReferenceScreen::Height();
    Vector3 ndc = projectionMatrix().MultiplyPoint(view);
    // The viewport's own pixels, then the screen's, y flipped to point down.
    float x = (viewportPosition.x + (ndc.x + 1) / 2 * viewportSize.x) * W;
    float yUp = (viewportPosition.y + (ndc.y + 1) / 2 * viewportSize.y) * H;
    return {x, H - yUp};
}

Ray Camera::ScreenPointToRay(Vector2 s) const {
    const float W = ReferenceScreen::Width(), H = ReferenceScreen::Height();
    auto div = [](float v, float by) { return by == 0 ? 0.0f : v / by; };
    // Maps the viewport to -1..1: three quarters across a full-screen one gives 0.5.
    float ndcX = div(s.x / W - viewportPosition.x, viewportSize.x) * 2 - 1;
    float ndcY = div((H - s.y) / H - viewportPosition.y, viewportSize.y) * 2 - 1;
    // In double, as Matrix4x4::Perspective does, so that every C library agrees.
    float tanHalf = static_cast<float>(std::tan(static_cast<double>(fieldOfView * DEG_TO_RAD / 2)));
    // The point at depth 1, where the view's half-height is tanHalf: about 0.577 for 60 degrees.
    Vector3 inView{ndcX * tanHalf * aspect(), ndcY * tanHalf, 1};
    const Transform& t = transform();
    return Ray(t.position(), t.rotation().Rotate(inView));
}

}  // namespace pw
