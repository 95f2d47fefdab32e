// The four dialogues, read by position: entry k is the dialogue of lesson k + 3.
// The content check holds each to what the screen plays without a gap: a script, a
// voice for every line before the end marker, lines of at least two characters.
//
// Fields, in order: lessons.
#pragma once

#include <string_view>
#include <vector>

#include "listen_practise/lesson.h"
#include "platform/res/data_asset.h"

namespace pw {

class LessonData final : public DataAsset {
  public:
    static constexpr std::string_view TYPE = "LessonData";

    std::vector<Lesson> lessons;

    std::string_view TypeName() const override { return TYPE; }
    void Describe(Describer& d) override { d.Field("lessons", lessons); }
    void CheckContent(std::vector<std::string>& problems) const override;
};

}  // namespace pw
