/*
 * Awake builds the child objects from the picture list, and Describe shows the last one built.
 */
#include "shared/icon_preview.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace pw {

void IconPreview::Describe(Describer& d) {
    d.Field("icons", icons);
    // The describer gets a local copy, so a value written to it never reaches the member.
    GameObject* last = icon;  // made on creation, not read from content
    d.Field("icon", last);
}

void IconPreview::Awake() {
    for (std::size_t i = 0; i < icons.size(); ++i) {
        // Overwritten on each pass; with no pictures it stays null.
        icon = GameObject::Create("icon" + std::to_string(i));
        icon->SetParent(gameObject(), Placement::KeepWorld);
        icon->AddComponent<RectTransform>();
        icon->AddComponent<Image>()->sprite = icons[i];
    }
}

}  // namespace pw
