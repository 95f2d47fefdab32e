// The alphabet song ("SongPlay"): as the song plays, the letters A to Z light up one by
// one, then the eleven words of the line below them; in the song's second pass the
// same items turn a second colour, in the same order. Every frame the play position, in
// tenths of a second rounded half to even, is compared with the timeline; a row applies
// on every frame that lands on its tenth, and is missed when no frame does. The song's
// source plays by itself (play-on-awake); looping content runs the timeline again over
// the colours already set.
//
// Letters change through their label's face colour, words through their glyphs' vertex
// colours. Entries the content lacks, or a word past the line's last, change nothing.
//
// Fields, in order: _audioSource, alphabets (27 rich-text labels: A to Z, then the
// line of words), _time.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/math.h"

namespace pw {

class AudioSource;

class SongPlay final : public Typed<SongPlay, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "SongPlay";
    static constexpr int LETTERS = 26;
    static constexpr int WORDS = 11;
    static constexpr int WORDS_ENTRY = 26;
    static constexpr Color GREEN{0, 1, 0, 1};
    static constexpr Color BLUE{51 / 255.0f, 85 / 255.0f, 140 / 255.0f, 1};

    std::vector<GameObject*> alphabets;

    void Describe(Describer& d) override;

    void Start() override;
    void Update() override { ChangeColor(); }

    void OnClickHome();
    void OnClickBack();
    // whichColor 1 is green, 2 blue; any other number changes nothing.
    void ChangeSingleLetterColor(int32_t position, int32_t whichColor);
    void ChangeColorText(int32_t index, Color color);

    int32_t time() const { return _time; }

  private:
    void ChangeColor();

    AudioSource* _audioSource = nullptr;
    int32_t _time = 0;
};

}  // namespace pw
