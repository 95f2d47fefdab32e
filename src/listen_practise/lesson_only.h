// Content that belongs to one lesson of a screen shared by several: its object stays
// active only while the stored "LESSON_NUMBER" is `lesson` (the dialogue screen's
// counting pictures are for lesson 6 alone). It decides once, when the object is
// created, before the screen's first frame.
//
// Fields, in order: lesson.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/core/behaviour.h"

namespace pw {

class LessonOnly final : public Typed<LessonOnly, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "LessonOnly";

    int32_t lesson = 0;

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Awake() override;
};

}  // namespace pw
