/*
 * Works as a small state machine: the scene-load listener taken in Awake and BeginFade only set
 * the opacity or direction, and OnGUI then steps, clamps and draws with them.
 */
#include "shared/fade.h"

#include "platform/core/runtime.h"
#include "platform/ui/gui.h"
#include "platform/ui/rect_transform.h"

namespace pw {

void Fade::Describe(Describer& d) {
    d.Field("texture2D", texture2D);
    d.Field("fadeSpeed", fadeSpeed);
    d.State("_drawDepth", _drawDepth);
    d.State("_alpha", _alpha);
    d.State("_fadeDir", _fadeDir);
}

void Fade::Awake() {
    // The start-up screen's frame rate governs, not the display's refresh.
    Time::SetVSyncCount(0);
    // Without a runtime no listener is taken, and the fade keeps the opacity it has when a scene
    // loads.
    if (Runtime* rt = gameObject()->runtime())
        _listener = rt->AddSceneLoadedListener([this](const std::string&) { OnSceneLoaded(); });
}

void Fade::OnDestroy() {
    // The callback holds a bare `this`, so the subscription must end with the object.
    _listener.Reset();
}

void Fade::OnSceneLoaded() {
    _alpha = 1;
    _fadeDir = -1;
}

float Fade::BeginFade(int32_t dir) {
    _fadeDir = dir;
    return fadeSpeed;
}

void Fade::OnGUI() {
    // At speed 0.8, direction -1 and a 0.02 s frame, an opacity of 1 becomes 0.984.
    _alpha += fadeSpeed * static_cast<float>(_fadeDir) * Time::DeltaTime();
    if (_alpha < 0) {
        _alpha = 0;
    } else if (_alpha > 1) {
        _alpha = 1;
    }
    // Only the alpha is replaced; red, green and blue stay as the GUI had them.
    Color tint = Gui::color();
    tint.a = _alpha;
    Gui::SetColor(tint);
    Gui::SetDepth(_drawDepth);
    Gui::DrawTexture({0, 0, ReferenceScreen::Width(), ReferenceScreen::Height()}, texture2D);
}

}  // namespace pw
