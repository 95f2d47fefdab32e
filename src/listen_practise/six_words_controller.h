// The six-words activity ("TeacherStudents"): a lesson's words as a list of pictures.
// A picture tap shows it enlarged while the teacher's bubble asks about it (text and
// voice); a tap on the enlarged picture brings in the student's bubble with the
// answer. The set follows from the stored unit and lesson (SelectSet); a pair that
// chooses none builds no pictures and leaves the bubbles as the content lays them out.
//
// The list is built from `entry`, a child of `content` named "Entry" with a Button and a
// child "ImgItem" (an Image); every other child of `content` is a layout placeholder
// and goes when the list is built.
//
// Fields, in order: imgCurWord, teacherGaui, studentGaui, welcomeMessage, content,
// entry, sixWordsData, _unit, _lesson, _sixWords, _audioSource, _currentIndex.
#pragma once

#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include "listen_practise/six_words_data.h"
#include "platform/core/behaviour.h"

namespace pw {

class AnimatedElement;
class AudioSource;
class Image;

class SixWordsController final : public Typed<SixWordsController, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "SixWordsController";
    static constexpr std::string_view ENTRY_NAME = "Entry";

    Image* imgCurWord = nullptr;
    AnimatedElement* teacherGaui = nullptr;
    AnimatedElement* studentGaui = nullptr;
    GameObject* welcomeMessage = nullptr;
    GameObject* content = nullptr;
    GameObject* entry = nullptr;
    std::shared_ptr<const SixWordsData> sixWordsData;

    // The entry of sixWords for a unit and lesson, or none.
    static std::optional<std::size_t> SelectSet(int32_t unit, int32_t lesson);

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Start() override;

    void GoToUnitList();

    int32_t currentIndex() const { return _currentIndex; }
    const std::optional<SixWords>& sixWords() const { return _sixWords; }

  private:
    void GetLessonData();
    void SetSixWords(std::size_t index);
    void InstantWords(const SixWords& data);
    void OnClickWord(int32_t imageIndex);
    void OnClickImage();
    void Say(const std::vector<ClipRef>& clips);
    void ShowText(AnimatedElement* bubble, const std::vector<std::string>& texts);

    int32_t _unit = 0;
    int32_t _lesson = 0;
    std::optional<SixWords> _sixWords;
    AudioSource* _audioSource = nullptr;
    int32_t _currentIndex = 0;
};

}  // namespace pw
