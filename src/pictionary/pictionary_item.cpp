/*
 * Speaks a row's word on a touch and lights its letter tiles until the clip's length has passed.
 * Start prepares the button and clip; OnClickItem takes the shared isPlaying guard, starts the
 * sound and launches Enlarge, which waits and then gives the guard back. _highlighted records that
 * this row is the one holding the guard, which OnDestroy needs to know.
 */
#include "pictionary/pictionary_item.h"

#include <cctype>

#include "pictionary/pictionary_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "shared/audio_manager.h"

namespace pw {

namespace {

constexpr Color GREEN{0, 1, 0, 1};
constexpr Color WHITE{1, 1, 1, 1};

}  // namespace

void PictionaryItem::Describe(Describer& d) {
    d.State("_button", _button);
    d.State("_audioClip", _audioClip);
    d.Op("OnClickItem", this, &PictionaryItem::OnClickItem);
}

std::string PictionaryItem::ClipName(std::string_view rowName) {
    std::string name(rowName);
    // The cast to unsigned char is needed because tolower is undefined for negative values, which
    // bytes outside ASCII can have where char is signed.
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!name.empty())
        name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

void PictionaryItem::Start() {
    _button = GetComponent<Button>();
    if (_button) _button->AddListener(*this, [this] { OnClickItem(); });
    // The object must already carry its word as its name; InstantPictionaryItems sets the name
    // before it activates the row.
    const std::string clipName = ClipName(gameObject()->name());
    _audioClip = Resources::Clip(std::string(CLIP_FOLDER) + clipName);
    Log::Line("ClipName : " + clipName);
}

void PictionaryItem::OnDestroy() {
    // Tests _highlighted so that a silent row being destroyed does not release a guard that
    // another row holds.
    if (_highlighted && PictionaryManager::Instance) PictionaryManager::Instance->isPlaying = false;
}

void PictionaryItem::OnClickItem() {
    PictionaryManager* manager = PictionaryManager::Instance;
    if (!manager || manager->isPlaying) return;
    // Taken before the sound starts, so a second touch on this or another row is ignored until
    // Enlarge clears it.
    manager->isPlaying = true;
    if (AudioManager::Instance) AudioManager::Instance->PlaySound(_audioClip);
    StartCoroutine(Enlarge());
}

Routine PictionaryItem::Enlarge() {
    _highlighted = true;
    SetTiles(Look::Highlighted);
    co_await WaitForSeconds(_audioClip ? _audioClip->length() : MISSING_CLIP_SECONDS);
    // Cleared together with the guard: if it stayed true, destroying this row later could release
    // the guard while another row speaks.
    _highlighted = false;
    if (PictionaryManager::Instance) PictionaryManager::Instance->isPlaying = false;
    SetTiles(Look::Resting);
}

void PictionaryItem::SetTiles(Look look) {
    const bool lit = look == Look::Highlighted;
    const float scale = lit ? 1.0f : RESTING_SCALE;
    for (const auto& child : gameObject()->children()) {
        // The picture must keep its own scale and colour, so it is passed over by name; whatever
        // else sits in the row is treated as a tile.
        if (child->name() == PictionaryManager::PICTURE_NAME ||
            child->name() == PictionaryManager::TILE_TEMPLATE_NAME)
            continue;
        child->transform().localScale = {scale, scale, 1};
        if (auto* image = child->GetComponent<Image>()) image->color = lit ? GREEN : WHITE;
    }
}

}  // namespace pw
