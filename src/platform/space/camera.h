// A camera: the part of the screen it draws into (its viewport, as fractions of the
// screen, origin at the bottom left) and, for 3D, a perspective view along its object's
// +z axis with x to the right and y up.
//
// A canvas drawn through a camera fills the camera's viewport: canvas space (the
// reference screen's size, reference_screen.h) is scaled onto the viewport, so a camera
// whose viewport is the whole screen maps a canvas exactly as a screen-space overlay
// would.
//
// The main camera is the first camera marked `mainCamera` on an active object, in
// hierarchy order; models are drawn, and taps cast, through it. The view uses the
// object's world position and rotation; its scale is ignored.
#pragma once

#include <string_view>

#include "platform/core/component.h"

namespace pw {

class Camera final : public Typed<Camera, Component> {
  public:
    static constexpr std::string_view TYPE = "Camera";

    Vector2 viewportPosition{0, 0};
    Vector2 viewportSize{1, 1};
    float depth = 0;  // cameras with a higher depth draw later, on top
    bool mainCamera = false;
    float fieldOfView = 60;  // vertical, degrees
    float nearClipPlane = 0.05f;
    float farClipPlane = 100;

    std::string_view DumpKey() const override { return "camera"; }
    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    // The current runtime's main camera, or null.
    static Camera* Main();

    // A point of canvas space (y up) on the screen (reference pixels, y down), and back.
    Vector2 CanvasToScreen(Vector2 canvasPoint) const;
    Vector2 ScreenToCanvas(Vector2 screenPoint) const;

    // Width over height of the viewport, in reference pixels.
    float aspect() const;
    // Camera space (x right, y up, z forward) from world space, and the projection.
    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 projectionMatrix() const;
    // Where a world point shows: x and y in reference pixels (y down), z its distance in
    // front of the camera (negative behind it, where x and y mean nothing).
    Vector3 WorldToScreenPoint(Vector3 world) const;
    // The same for a point already in camera space; only x and y.
    Vector2 ViewToScreenPoint(Vector3 view) const;
    // The ray from the camera through a screen point (reference pixels).
    Ray ScreenPointToRay(Vector2 screenPoint) const;
};

}  // namespace pw
