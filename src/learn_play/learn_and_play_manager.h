// The Learn & Play quiz: an endless run of picture questions, each with three spoken
// sentences of which one describes the picture.
//
// The sentence list is shuffled and walked; each question takes the next sentence,
// shows the picture named after its key word (GetLastWord) and fills the three options
// of panelAnswer: the correct one in a random slot, the others from the front of the
// current list (WrongSentences). A correct answer earns a star; the third star flies
// a trophy into the counter and adds one to the stored "TrophyCount". Entering the
// screen shows the stored count as it is.
//
// A question's timeline, in seconds from NextQuestion: the panel grows at 1.0-1.25,
// the cover slides up at 2.25-2.75, the options slide in from 3.0, 3.25 and 3.5. After
// a correct answer the star grows at once, the panel leaves at 1.5, the options at
// 1.75, 2.0 and 2.25, and the next question comes at 2.5. The third star stays 2 s;
// then the stars clear, the trophy grows, and at 3.5-4.0 it flies to the counter,
// after which the question ends as above.
//
// A list with fewer than three different sentences shows no question (one log line);
// the rest of the screen still works.
//
// Fields, in order: Instance, textAssetSentences, panelTrophy, panelQuestion,
// panelAnswer, rtTrophy, btnHome, btnMusic, imgStars, spriteList, _sentences,
// _questionIndex, _audioSource, _correctSentence, _starCount, _trophyInitialSize.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/core/behaviour.h"
#include "platform/core/per_runtime.h"
#include "platform/res/picture.h"
#include "platform/res/text_asset.h"

namespace pw {

class AudioSource;
class Button;
class Image;
class RectTransform;

class LearnAndPlayManager final : public Typed<LearnAndPlayManager, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "LearnAndPlayManager";
    static constexpr int STARS_FOR_TROPHY = 3;

    // The live quiz manager; the options reach it through this.
    static inline InstanceSlot<LearnAndPlayManager> Instance;  // per runtime; null once it has gone

    TextRef textAssetSentences;
    GameObject* panelTrophy = nullptr;
    GameObject* panelQuestion = nullptr;
    GameObject* panelAnswer = nullptr;
    RectTransform* rtTrophy = nullptr;
    Button* btnHome = nullptr;
    Button* btnMusic = nullptr;
    std::vector<Image*> imgStars;
    std::vector<PictureRef> spriteList;

    LearnAndPlayManager() = default;
    // A copy takes the content; what the screen finds, reads and binds is its own.
    LearnAndPlayManager(const LearnAndPlayManager& other);
    ~LearnAndPlayManager() override;

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;
    void CheckContentWarnings(std::vector<std::string>& warnings) const override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Called by the options.
    void OnClickAnswer(const std::string& sentence);
    // Plays `clip` from the start on the screen's own source; a missing clip plays
    // nothing (and stops what was playing, as any new press does).
    void PlaySound(const ClipRef& clip);

    // As a click on btnHome: the HomeButton there (shared/home_button.h) does the work.
    void OnClickHome();
    // As a click on btnMusic: the MusicButton there (shared/music_button.h) does the work.
    void OnClickMusic();

    // The last word of `sentence` with every "." removed; nothing else is trimmed, so
    // "Is it a cat?" gives "cat?". An empty sentence gives "".
    static std::string GetLastWord(std::string_view sentence);
    // Shuffles in place: for each position i, swaps it with a position drawn from the
    // whole list (not only from i on), with the runtime's random generator.
    static void ShuffleSentences(std::vector<std::string>& sentences);
    // The sentences of the `count` wrong options: each is the first in `sentences`
    // that differs from `correct` and from the wrong one before it. So they are always
    // the front of the current order; "" where the list has nothing that fits.
    static std::vector<std::string> WrongSentences(const std::vector<std::string>& sentences,
                                                   const std::string& correct, std::size_t count);

    const std::vector<std::string>& sentences() const { return _sentences; }
    int32_t questionIndex() const { return _questionIndex; }
    const std::string& correctSentence() const { return _correctSentence; }
    int32_t starCount() const { return _starCount; }

  private:
    void NextQuestion();
    void ResetPosition();
    void SetQuestionSprite(const PictureRef& picture);
    void SetAnswerSentence(const std::string& sentence);
    void ResetStars();
    void ShowTrophy();
    void EndQuestion();
    void UpdateTrophyCount();
    void ShowTrophyCount(int32_t count);
    Routine IeNewQuestion();
    std::string SourceName() const;

    std::vector<std::string> _sentences;
    int32_t _questionIndex = 0;
    AudioSource* _audioSource = nullptr;
    std::string _correctSentence;
    int32_t _starCount = 0;
    Vector2 _trophyInitialSize;

    // Whether the list can make a question at all (three different sentences).
    bool _asksQuestions = false;
};

}  // namespace pw
