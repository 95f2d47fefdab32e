// The how-to-play carousel inside its popup: one instruction picture at a time, Next and
// Previous (no wrap at either end), page indicators with the current page green, Skip
// to close the popup at any page and Close shown on the last page only. It starts on the
// first page when its popup's scene starts; closing the popup keeps the page, so
// reopening shows the page it was closed on.
//
// Fields, in order: sprites, imgDisplay, btnNext, btnPrevious, btnClose, btnSkip,
// indicators, _introIndex, _previousIntroIndex. Content keeps at least one page and as
// many indicators as pages.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/res/picture.h"

namespace pw {

class Button;
class Image;

class HowToPlay final : public Typed<HowToPlay, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "HowToPlay";
    static constexpr Color INDICATOR_OFF = {0.5f, 0.5f, 0.5f, 1};
    static constexpr Color INDICATOR_ON = {0, 1, 0, 1};

    std::vector<PictureRef> sprites;
    Image* imgDisplay = nullptr;
    Button* btnNext = nullptr;
    Button* btnPrevious = nullptr;
    Button* btnClose = nullptr;
    Button* btnSkip = nullptr;
    std::vector<Image*> indicators;

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Start() override;

    void SetActiveIndicator(int32_t index);

  private:
    void OnClickNext();
    void OnClickPrevious();
    void OnClickClose();
    // Steps 2 to 4 of Next and Previous, once the index has moved.
    void ShowPage();

    int32_t _introIndex = -1;
    int32_t _previousIntroIndex = -1;
};

}  // namespace pw
