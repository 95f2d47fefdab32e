/*
 * Forwards the GUI pass's tint, depth and textures to the current UiSystem, which holds that
 * state. With no current system, setting and drawing do nothing and the getters return default
 * values.
 */
#include "platform/ui/gui.h"

#include "platform/ui/ui_system.h"

namespace pw {

Color Gui::color() {
    UiSystem* ui = UiSystem::Current();
    return ui ? ui->guiColor : Color{};
}
void Gui::SetColor(Color tint) {
    if (UiSystem* ui = UiSystem::Current()) ui->guiColor = tint;
}
int Gui::depth() {
    UiSystem* ui = UiSystem::Current();
    return ui ? ui->guiDepth : 0;
}
void Gui::SetDepth(int depth) {
    if (UiSystem* ui = UiSystem::Current()) ui->guiDepth = depth;
}
void Gui::DrawTexture(Rect screenRect, const PictureRef& picture) {
    if (UiSystem* ui = UiSystem::Current())
        ui->AddGuiTexture(screenRect, picture ? picture->name : "");
}

}  // namespace pw
