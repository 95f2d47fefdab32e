// The grown-ups' corner ("GrownUps", reached only through the parental gate): what the
// child did (a grid of the 8 units by 6 lessons, ticked when finished, dotted when only
// opened; a bar chart of the minutes of the last 30 days; stars, trophies and dictionary
// words), a short list of what to do next, the corner's settings (slower voice,
// subtitles) and a reset of the progress, which asks first and keeps the settings.
//
// `cell` (an Image with a child "Label") is copied into `grid` 48 times, row by unit;
// `bar` (an Image) into `chart` 30 times, today on the right. The two entries stay
// hidden, as layout samples; the holders' other children (headings) stay as they are.
//
// Fields, in order: grid, cell, chart, bar, chartCaption, summary, nextSteps,
// toggleSlowerVoice, toggleSubtitles, panelConfirm; state _ticks (the grid as text).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"

namespace pw {

class Image;
class Label;
class Toggle;
struct Progress;

class GrownUpsCorner final : public Typed<GrownUpsCorner, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "GrownUpsCorner";
    static constexpr std::string_view SCENE = "GrownUps";

    GameObject* grid = nullptr;
    GameObject* cell = nullptr;
    GameObject* chart = nullptr;
    GameObject* bar = nullptr;
    Label* chartCaption = nullptr;
    Label* summary = nullptr;
    Label* nextSteps = nullptr;
    Toggle* toggleSlowerVoice = nullptr;
    Toggle* toggleSubtitles = nullptr;
    GameObject* panelConfirm = nullptr;

    // The list of what to do next, at most three lines.
    static std::vector<std::string> NextSteps(const Progress& progress);

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Start() override;

    void OnClickBack();
    void OnClickReset();
    void OnClickCancelReset();
    void OnClickConfirmReset();
    void SetSlowerVoice(bool on);
    void SetSubtitles(bool on);

  private:
    void Build();
    void Refresh();

    std::vector<GameObject*> _cells;
    std::vector<GameObject*> _bars;
    std::vector<std::string> _ticks;
};

}  // namespace pw
