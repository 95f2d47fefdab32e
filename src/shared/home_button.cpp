/*
 * Start ties a click on the object's Button to a scene load, and CheckContent reports the two gaps
 * that would leave the control without effect: an empty scene name or no Button.
 */
#include "shared/home_button.h"

#include "platform/core/runtime.h"
#include "platform/ui/button.h"

namespace pw {

void HomeButton::Describe(Describer& d) {
    d.Field("scene", scene);
    d.Op("OnClickHome", this, &HomeButton::OnClickHome);
}

void HomeButton::CheckContent(std::vector<std::string>& problems) const {
    if (scene.empty()) problems.push_back("scene: a home button needs a scene to load");
    if (!GetComponent<Button>()) problems.push_back("a home button needs a Button on its object");
}

void HomeButton::Start() {
    // Without a Button nothing is bound, though the OnClickHome op from Describe remains.
    if (Button* button = GetComponent<Button>())
        button->AddListener(*this, [this] { OnClickHome(); });
}

HomeButton* HomeButton::On(const Component* button) {
    return button ? button->GetComponent<HomeButton>() : nullptr;
}

void HomeButton::OnClickHome() {
    SceneManager::LoadScene(scene);
}

}  // namespace pw
