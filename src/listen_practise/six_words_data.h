// The twelve sets of the six-words activity, read by position: three per unit of
// 2, 3, 5 and 6, one for each of lessons 1, 3 and 5. The content check holds every
// array of a set to at least as many entries as it has words.
//
// Fields, in order: sixWords.
#pragma once

#include <string_view>
#include <vector>

#include "listen_practise/six_words.h"
#include "platform/res/data_asset.h"

namespace pw {

class SixWordsData final : public DataAsset {
  public:
    static constexpr std::string_view TYPE = "SixWordsData";

    std::vector<SixWords> sixWords;

    std::string_view TypeName() const override { return TYPE; }
    void Describe(Describer& d) override { d.Field("sixWords", sixWords); }
    void CheckContent(std::vector<std::string>& problems) const override;
};

}  // namespace pw
