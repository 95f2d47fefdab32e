// The fourteen weekly sets of the letters-of-the-week screen, read by position: entry
// 2 x (unit - 2), plus 1 for lesson 4. The content check holds each set to what the
// screen can show: 3 or 4 words, each with its voice and picture.
//
// Fields, in order: weeklyWords.
#pragma once

#include <string_view>
#include <vector>

#include "listen_practise/words_of_the_week.h"
#include "platform/res/data_asset.h"

namespace pw {

class WordsOfTheWeekData final : public DataAsset {
  public:
    static constexpr std::string_view TYPE = "WordsOfTheWeekData";

    std::vector<WordsOfTheWeek> weeklyWords;

    std::string_view TypeName() const override { return TYPE; }
    void Describe(Describer& d) override { d.Field("weeklyWords", weeklyWords); }
    void CheckContent(std::vector<std::string>& problems) const override;
};

}  // namespace pw
