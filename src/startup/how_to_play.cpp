/*
 * Steps through a row of pages, one picture at a time, with an indicator for the current page. The
 * next and previous handlers move and clamp the index, then both leave the display to ShowPage.
 * Close and skip share one handler, which hides the enclosing popup.
 */
#include "startup/how_to_play.h"

#include "platform/core/game_object.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "startup/animated_ui.h"

namespace pw {

void HowToPlay::Describe(Describer& d) {
    d.Field("sprites", sprites);
    d.Field("imgDisplay", imgDisplay);
    d.Field("btnNext", btnNext);
    d.Field("btnPrevious", btnPrevious);
    d.Field("btnClose", btnClose);
    d.Field("btnSkip", btnSkip);
    d.Field("indicators", indicators);
    d.State("_introIndex", _introIndex);
    d.State("_previousIntroIndex", _previousIntroIndex);
    d.Op("OnClickNext", this, &HowToPlay::OnClickNext);
    d.Op("OnClickPrevious", this, &HowToPlay::OnClickPrevious);
    d.Op("OnClickClose", this, &HowToPlay::OnClickClose);
    d.Op("SetActiveIndicator", this, &HowToPlay::SetActiveIndicator);
}

void HowToPlay::CheckContent(std::vector<std::string>& problems) const {
    if (sprites.empty()) problems.push_back("sprites: the carousel needs at least one page");
    if (indicators.size() != sprites.size())
        problems.push_back("indicators: " + std::to_string(indicators.size()) + " indicators for " +
                           std::to_string(sprites.size()) + " pages");
}

void HowToPlay::Start() {
    if (btnNext) btnNext->AddListener(*this, [this] { OnClickNext(); });
    if (btnPrevious) btnPrevious->AddListener(*this, [this] { OnClickPrevious(); });
    if (btnClose) btnClose->AddListener(*this, [this] { OnClickClose(); });
    if (btnSkip) btnSkip->AddListener(*this, [this] { OnClickClose(); });
    // Shows the opening page by the same path as a click, so the index must start one before the
    // first page.
    OnClickNext();
}

void HowToPlay::OnClickNext() {
    const int32_t pages = static_cast<int32_t>(sprites.size());
    _introIndex += 1;
    // With 3 pages, a click on the last one takes the index from 2 to 3 and back to 2. With no
    // pages it becomes -1, which ShowPage returns on before using it.
    if (_introIndex >= pages) _introIndex = pages - 1;
    ShowPage();
}

void HowToPlay::OnClickPrevious() {
    _introIndex -= 1;
    if (_introIndex < 0) _introIndex = 0;
    ShowPage();
}

void HowToPlay::ShowPage() {
    const int32_t pages = static_cast<int32_t>(sprites.size());
    if (pages == 0) return;  // a content fault the checker names; nothing to show
    // The picture is assigned only when the page changes; a click at either end leaves it alone.
    if (_introIndex != _previousIntroIndex) {
        if (imgDisplay) imgDisplay->sprite = sprites[static_cast<std::size_t>(_introIndex)];
        _previousIntroIndex = _introIndex;
    }
    // The close button shows on the last page only and goes away again on stepping back. A single
    // page shows it at once.
    if (btnClose) btnClose->gameObject()->SetActive(_introIndex == pages - 1);
    SetActiveIndicator(_introIndex);
}

void HowToPlay::SetActiveIndicator(int32_t index) {
    // Clearing every indicator first means the previous one need not be known. An index out of
    // range leaves them all off.
    for (Image* indicator : indicators)
        if (indicator) indicator->color = INDICATOR_OFF;
    if (index >= 0 && index < static_cast<int32_t>(indicators.size()) &&
        indicators[static_cast<std::size_t>(index)])
        indicators[static_cast<std::size_t>(index)]->color = INDICATOR_ON;
}

void HowToPlay::OnClickClose() {
    // The page index is not reset, so a reopened popup shows the page it was closed on.
    if (AnimatedUI* popup = gameObject()->GetComponentInParent<AnimatedUI>()) popup->Hide({});
}

}  // namespace pw
