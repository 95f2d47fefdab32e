// The parental gate before the grown-ups' corner, a popup of the start-up screen opened
// from its settings panel. It asks for four different digits, written as words ("seven,
// two, nine, four"), to be pressed in order on ten buttons whose digits are shuffled each
// time: a matter of seconds for an adult who reads, out of reach of a child who does not.
// The digits and their places are drawn afresh for every try. A try is checked once four
// digits are in; three wrong tries close the gate, and for a minute after that it opens
// only to say so, so that tapping on cannot find the answer by chance. The right digits
// load the corner.
//
// Fields, in order: question, entered, message, digits (ten buttons, each with a child
// "Label"); state _answer, _typed, _wrongTries.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/behaviour.h"
#include "platform/core/per_runtime.h"

namespace pw {

class Button;
class Label;

class ParentalGate final : public Typed<ParentalGate, Behaviour> {
  public:
    static constexpr std::string_view TYPE = "ParentalGate";
    static constexpr int CODE_LENGTH = 4;
    static constexpr int TRIES = 3;
    static constexpr double LOCKOUT_SECONDS = 60;

    Label* question = nullptr;
    Label* entered = nullptr;
    Label* message = nullptr;
    std::vector<Button*> digits;

    void Describe(Describer& d) override;
    void CheckContent(std::vector<std::string>& problems) const override;

    void Open();
    void Close();
    // The press of digit button `index` (0 to 9), whatever digit it shows now.
    void OnClickDigit(int32_t index);

    // What the gate asks for now, and the digit each button shows: for tests.
    const std::vector<int32_t>& answer() const { return _answer; }
    int32_t DigitOn(int32_t index) const;
    bool locked() const;
    // Times the gate let someone through in this runtime.
    static int32_t Passes() { return _passes; }

  private:
    void NewQuestion();
    void ShowEntered();
    void Say(std::string_view text);
    void SetDigitsShown(bool shown);

    std::vector<int32_t> _answer;
    std::vector<int32_t> _typed;
    std::array<int32_t, 10> _shown{};  // the digit on each button
    std::vector<Vector2> _homes;       // each button's place as the content put it
    int32_t _wrongTries = 0;
    static inline PerRuntime<double> _lockedUntil{-1};
    static inline PerRuntime<int32_t> _passes{0};
};

}  // namespace pw
