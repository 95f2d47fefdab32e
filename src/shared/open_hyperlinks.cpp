/*
 * Awake looks up the label, its canvas and the camera once; each click then asks the label which
 * link lies under the pointer, using that camera, and passes the link's id on.
 */
#include "shared/open_hyperlinks.h"

#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/space/camera.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rich_text_label.h"

namespace pw {

void OpenHyperlinks::Describe(Describer& d) {
    // Found on creation; shown, not read from content.
    RichTextLabel* richText = _mRichText;
    Canvas* canvas = _mCanvas;
    Camera* camera = _mCamera;
    d.State("_mRichText", richText);
    d.State("_mCanvas", canvas);
    d.State("_mCamera", camera);
}

void OpenHyperlinks::Awake() {
    _mRichText = GetComponent<RichTextLabel>();
    _mCanvas = gameObject()->GetComponentInParent<Canvas>();
    // Stays null when there is no parent canvas as well as for an overlay one.
    _mCamera = nullptr;
    if (_mCanvas && _mCanvas->renderMode != RenderMode::ScreenSpaceOverlay)
        _mCamera = _mCanvas->worldCamera;
}

void OpenHyperlinks::OnPointerClick(const PointerEvent& event) {
    if (!_mRichText) return;
    const int index = _mRichText->FindIntersectingLink(event.position, _mCamera);
    // A negative index means the click met no link, so nothing is logged or opened.
    if (index < 0) return;
    const auto& links = _mRichText->textInfo().links;
    // Guards the lookup below against an index beyond the label's current link list.
    if (index >= static_cast<int>(links.size())) return;
    const std::string id = links[static_cast<std::size_t>(index)].id;
    Log::Line("Click on Link : " + id);
    // A link with an empty id is still logged above, but nothing is opened.
    if (!id.empty()) Application::OpenURL(id);
}

}  // namespace pw
