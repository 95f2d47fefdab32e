/*
 * Switches between a panel of letters and a list of the words that begin with the chosen one. A
 * letter button calls OnClickAlphabet, which stores the letter in _alphabet, has
 * InstantPictionaryItems rebuild the rows under `content` from `pictionries`, and then shows the
 * word canvas. The rows are copies of `entry` whose PictionaryItem speaks the word, and they reach
 * this object through Instance to share isPlaying. Start must have switched the templates off and
 * wired the letters before a touch can do anything.
 */
#include "pictionary/pictionary_manager.h"

#include <cctype>

#include "pictionary/pictionary_item.h"
#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/core/template.h"
#include "platform/res/resources.h"
#include "platform/ui/button.h"
#include "platform/ui/grid_layout.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text_label.h"
#include "shared/scenes.h"

namespace pw {

namespace {

// The same scale PictionaryItem restores after a highlight, so a fresh tile and one that has been
// lit look alike.
constexpr Vector3 TILE_SCALE{PictionaryItem::RESTING_SCALE, PictionaryItem::RESTING_SCALE, 1};

std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The characters of a word as UTF-8 sequences, so that a letter outside ASCII stays
// one tile instead of breaking into bytes that show as nothing.
std::vector<std::string> Characters(std::string_view word) {
    std::vector<std::string> out;
    for (std::size_t i = 0; i < word.size();) {
        const auto byte = [&word](std::size_t k) { return static_cast<unsigned char>(word[k]); };
        // The lead byte tells the length: 0xC3 is at least 0xC0 but below 0xE0, so it opens a
        // sequence of 2 bytes.
        std::size_t n = byte(i) >= 0xF0 ? 4 : byte(i) >= 0xE0 ? 3 : byte(i) >= 0xC0 ? 2 : 1;
        std::size_t k = 1;
        // Counts the continuation bytes, those of the form 10xxxxxx, and stops at the end of the
        // word, so a cut-off sequence is not read past its end.
        while (k < n && i + k < word.size() && (byte(i + k) & 0xC0) == 0x80)
            ++k;
        // For the bytes E2 82 41, n is 3 but k stops at 2, so E2 becomes a tile by itself; 82 and
        // 41 follow as one tile apiece. Since n is at least 1, the outer loop moves on.
        if (k != n) n = 1;  // a broken sequence: each of its bytes is a tile
        out.emplace_back(word.substr(i, n));
        i += n;
    }
    return out;
}

GameObject* Copy(const GameObject& original, GameObject* parent) {
    GameObject* copy = Instantiate(original, parent);
    // The templates are switched off in Start, so their copies are switched on here.
    if (copy) copy->SetActive(true);
    return copy;
}

}  // namespace

// Leaves out _alphabet and _audioSource, which OnClickAlphabet and Start set for the copy itself.
// A member added to the class must be added here too if copies are to carry it.
PictionaryManager::PictionaryManager(const PictionaryManager& other)
    : Typed(other),
      isPlaying(other.isPlaying),
      canvasLetter(other.canvasLetter),
      canvasPlay(other.canvasPlay),
      panelLetter(other.panelLetter),
      content(other.content),
      entry(other.entry),
      entryImage(other.entryImage),
      entryText(other.entryText),
      tmpChar(other.tmpChar),
      pictionries(other.pictionries) {}

PictionaryManager::~PictionaryManager() {
    // Repeats the release in OnDestroy for a manager that is destructed without that call, so
    // Instance is not left pointing at it.
    Instance.Release(this);
}

void PictionaryManager::Describe(Describer& d) {
    d.State("Instance", Instance);
    d.Field("isPlaying", isPlaying);
    d.Field("canvasLetter", canvasLetter);
    d.Field("canvasPlay", canvasPlay);
    d.Field("panelLetter", panelLetter);
    d.Field("content", content);
    d.Field("entry", entry);
    d.Field("entryImage", entryImage);
    d.Field("entryText", entryText);
    d.Field("tmpChar", tmpChar);
    d.Field("pictionries", pictionries);
    d.State("_alphabet", _alphabet);
    d.State("_audioSource", _audioSource);
    d.Op("OnClickAlphabet", this, &PictionaryManager::OnClickAlphabet);
    d.Op("OnClickBackToLetters", this, &PictionaryManager::OnClickBackToLetters);
    d.Op("OnClickBack", this, &PictionaryManager::OnClickBack);
    // The operation is called "PlaySound" but is bound to PlaySoundAt, which takes a resource path
    // instead of a clip.
    d.Op("PlaySound", this, &PictionaryManager::PlaySoundAt);
    d.Op("InstantPictionaryItems", this, &PictionaryManager::InstantPictionaryItems);
}

void PictionaryManager::CheckContent(std::vector<std::string>& problems) const {
    auto need = [&problems](const void* value, const char* field) {
        if (!value) problems.push_back(std::string(field) + ": not set");
    };
    need(canvasLetter, "canvasLetter");
    need(canvasPlay, "canvasPlay");
    need(panelLetter, "panelLetter");
    need(content, "content");
    need(entry, "entry");
    need(entryImage, "entryImage");
    need(entryText, "entryText");
    need(tmpChar, "tmpChar");

    if (entry) {
        // Any other name and the first rebuild would destroy the template with the rows.
        if (entry->name() != ENTRY_NAME)
            problems.push_back("entry: is named \"" + entry->name() + "\", the row template " +
                               "must be named \"Entry\"");
        // The Button takes the touch, the GridLayout lets even rows be aligned to the right, and
        // the PictionaryItem speaks the word.
        if (!entry->GetComponent<Button>() || !entry->GetComponent<GridLayout>() ||
            !entry->GetComponent<PictionaryItem>())
            problems.push_back("entry: needs a Button, a GridLayout and a PictionaryItem");
    }
    if (entryImage && !ComponentOfChild<Image>(entryImage, "ImgIcon"))
        problems.push_back("entryImage: no child \"ImgIcon\" with an Image");
    if (entryText) {
        // PictionaryItem::SetTiles skips children with either of these names.
        if (entryText->name() == PICTURE_NAME || entryText->name() == TILE_TEMPLATE_NAME)
            problems.push_back("entryText: is named \"" + entryText->name() +
                               "\", so its copies, which keep that name, would never light up");
        if (!entryText->GetComponent<Image>())
            problems.push_back("entryText: needs an Image, which lights up");
        if (!ComponentOfChild<RichTextLabel>(entryText, "TmpText"))
            problems.push_back("entryText: no child \"TmpText\" with a RichTextLabel");
    }
    if (panelLetter)
        for (const auto& child : panelLetter->children())
            if (child->name().size() <= 1 && !child->GetComponent<Button>())
                problems.push_back("panelLetter: letter \"" + child->name() + "\" has no Button");
}

// The screen handles each of these: a word no letter lists, a row without a picture, a
// row that lights up in silence.
void PictionaryManager::CheckContentWarnings(std::vector<std::string>& warnings) const {
    for (std::size_t i = 0; i < pictionries.size(); ++i) {
        const Pictionary& p = pictionries[i];
        const std::string at = "pictionries[" + std::to_string(i) + "]: ";
        // OnClickAlphabet's letter is compared case by case, so "apple" does not match "A". The
        // remaining warnings are skipped for such a word.
        if (p.word.empty() || !std::isupper(static_cast<unsigned char>(p.word[0]))) {
            warnings.push_back(at + "\"" + p.word +
                               "\" does not begin with an upper-case letter, so no letter " +
                               "lists it");
            continue;
        }
        if (!p.image) warnings.push_back(at + "\"" + p.word + "\" has no image");
        // Builds the path from the same folder and ClipName that PictionaryItem::Start uses, so
        // the check looks where the row will load: "APPLE" gives "pictionary/Apple".
        const std::string clip =
            std::string(PictionaryItem::CLIP_FOLDER) + PictionaryItem::ClipName(p.word);
        if (!Resources::Clip(clip)) warnings.push_back(at + "no audio clip at \"" + clip + "\"");
    }
}

void PictionaryManager::Awake() {
    Instance.Claim(this);
}

void PictionaryManager::OnDestroy() {
    Instance.Release(this);
}

void PictionaryManager::Start() {
    // These objects serve as patterns for InstantPictionaryItems and must not show as a row,
    // picture or tile themselves.
    for (GameObject* t : {entry, entryImage, entryText})
        if (t) t->SetActive(false);
    ShowLetters();
    if (panelLetter) {
        for (const auto& child : panelLetter->children()) {
            // A name of more than one byte marks a child that is not a letter, such as a heading;
            // CheckContent applies the same limit.
            if (child->name().size() > 1) continue;
            Button* button = child->GetComponent<Button>();
            if (!button) continue;
            // The name is copied into the handler, so it does not depend on the child's name later
            // on.
            button->AddListener(*this, [this, letter = child->name()] { OnClickAlphabet(letter); });
        }
    }
    _audioSource = GetComponent<AudioSource>();
}

void PictionaryManager::OnClickAlphabet(const std::string& alphabet) {
    // Stored first, because InstantPictionaryItems filters by it. For "A" the heading reads "A
    // a". The rows are built before ShowWords brings up their canvas.
    _alphabet = alphabet;
    if (tmpChar) tmpChar->text = _alphabet + "  " + Lower(_alphabet);
    InstantPictionaryItems();
    ShowWords();
}

void PictionaryManager::OnClickBackToLetters() {
    // Ignored while a word is being spoken, so the list stays in view until its highlight ends.
    if (isPlaying) return;
    ShowLetters();
}

void PictionaryManager::OnClickBack() {
    SceneManager::LoadScene(Scenes::MAIN_MENU);
}

void PictionaryManager::PlaySound(const ClipRef& clip) {
    if (!_audioSource) return;
    _audioSource->SetClip(clip);
    _audioSource->Play();
}

void PictionaryManager::PlaySoundAt(const std::string& path) {
    PlaySound(Resources::Clip(path));
}

void PictionaryManager::InstantPictionaryItems() {
    if (!content) return;
    for (const auto& child : content->children()) {
        // Spares the row template, which lives among the rows it is copied into; without it the
        // next letter would have nothing to copy.
        if (child->name() == ENTRY_NAME) continue;
        // Switched off before it is destroyed, so an old row is inactive even if its removal takes
        // effect later.
        child->SetActive(false);
        GameObject::Destroy(child.get());
    }
    if (!entry) return;

    int rowCount = 0;
    for (const Pictionary& p : pictionries) {
        // Matching is exact in case and keeps the order of `pictionries`. An empty _alphabet
        // matches all words.
        if (!p.word.starts_with(_alphabet)) continue;
        GameObject* row = Instantiate(*entry, content);
        // Named before it wakes: the row's item makes its clip name from it.
        row->SetName(p.word);
        row->SetActive(true);

        ++rowCount;
        // Counts the rows listed, not positions in `pictionries`: the second, fourth and sixth
        // rows shown are aligned to the right, and the others keep the template's alignment.
        if (rowCount % 2 == 0)
            if (auto* grid = row->GetComponent<GridLayout>())
                grid->childAlignment = Alignment::MiddleRight;

        if (entryImage) {
            GameObject* picture = Copy(*entryImage, row);
            // This name keeps PictionaryItem from scaling and tinting the picture with the tiles.
            picture->SetName(std::string(PICTURE_NAME));
            if (auto* icon = ComponentOfChild<Image>(picture, "ImgIcon")) icon->sprite = p.image;
        }
        // Without a tile template the row still has its picture, touch and voice.
        if (!entryText) continue;
        // "Apple" gives five tiles, added after the picture and in reading order.
        for (const std::string& character : Characters(p.word)) {
            GameObject* tile = Copy(*entryText, row);
            tile->transform().localScale = TILE_SCALE;
            if (auto* label = ComponentOfChild<RichTextLabel>(tile, "TmpText"))
                label->text = character;
        }
    }
}

void PictionaryManager::ShowLetters() {
    // ShowLetters and ShowWords switch both canvases as a pair, so one shows while the other is
    // hidden; a canvas that is not set is passed over.
    if (canvasLetter) canvasLetter->SetActive(true);
    if (canvasPlay) canvasPlay->SetActive(false);
}

void PictionaryManager::ShowWords() {
    if (canvasPlay) canvasPlay->SetActive(true);
    if (canvasLetter) canvasLetter->SetActive(false);
}

}  // namespace pw
