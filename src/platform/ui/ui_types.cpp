/*
 * Hands the registry each concrete UI component class, plus the camera, as a template argument;
 * the registry is the caller's and nothing is kept here.
 */
#include "platform/ui/ui_types.h"

#include "platform/core/type_registry.h"
#include "platform/space/camera.h"
#include "platform/ui/backdrop_shape.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/label.h"
#include "platform/ui/outline.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/rich_text_label.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/toggle.h"

namespace pw {

void RegisterUiTypes(TypeRegistry& registry) {
    registry.Add<Camera>();
    registry.Add<Canvas>();
    registry.Add<RectTransform>();
    // Registering a graphic is not enough to show it: ForEachGraphic in ui_system.cpp matches
    // Image, Label and RichTextLabel by type name, so another kind would be neither drawn nor hit.
    registry.Add<Image>();
    registry.Add<Label>();
    registry.Add<RichTextLabel>();
    registry.Add<Outline>();
    registry.Add<Button>();
    registry.Add<Toggle>();
    registry.Add<ScrollRect>();
    registry.Add<GridLayout>();
    registry.Add<BackdropShape>();
}

}  // namespace pw
