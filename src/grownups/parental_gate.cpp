/*
 * Runs the gate as a cycle of question, presses and check. Open draws a question or, during a
 * lockout, shows only a message; OnClickDigit collects digits in _typed and compares them with
 * _answer once enough are in. An empty _answer means that no question is pending, and presses are
 * then ignored. The lockout time and the count of passes are kept per runtime, not per gate
 * object.
 */
#include "grownups/parental_gate.h"

#include <algorithm>

#include "grownups/grown_ups_corner.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/rect_transform.h"
#include "startup/animated_ui.h"

namespace pw {

namespace {

constexpr std::array<std::string_view, 10> DIGIT_WORDS{"zero", "one", "two",   "three", "four",
                                                       "five", "six", "seven", "eight", "nine"};
// How far a button may stray from its place, so that the digits do not sit in a keypad's
// familiar rows.
constexpr int32_t SCATTER = 24;

Label* LabelOf(Button* button) {
    GameObject* child = button ? button->gameObject()->Find("Label") : nullptr;
    return child ? child->GetComponent<Label>() : nullptr;
}

}  // namespace

void ParentalGate::Describe(Describer& d) {
    d.Field("question", question);
    d.Field("entered", entered);
    d.Field("message", message);
    d.Field("digits", digits);
    d.State("_answer", _answer);
    d.State("_typed", _typed);
    d.State("_wrongTries", _wrongTries);
    d.Op("Open", this, &ParentalGate::Open);
    d.Op("Close", this, &ParentalGate::Close);
    d.Op("OnClickDigit", this, &ParentalGate::OnClickDigit);
}

void ParentalGate::CheckContent(std::vector<std::string>& problems) const {
    if (digits.size() != 10) problems.push_back("digits: expected 10 buttons");
    for (std::size_t i = 0; i < digits.size(); ++i)
        if (!LabelOf(digits[i]))
            problems.push_back("digits[" + std::to_string(i) +
                               "]: no child \"Label\" with a Label");
}

// The time starts at -1, so a new runtime is not locked.
bool ParentalGate::locked() const {
    return Time::Elapsed() < _lockedUntil.get();
}

int32_t ParentalGate::DigitOn(int32_t index) const {
    return index >= 0 && index < 10 ? _shown[static_cast<std::size_t>(index)] : -1;
}

void ParentalGate::Open() {
    _wrongTries = 0;
    if (locked()) {
        SetDigitsShown(false);
        if (question) question->text = "";
        Say("Too many tries. Please wait a minute and try again.");
    } else {
        // An opening during a lockout hides the buttons, so they are brought back here.
        SetDigitsShown(true);
        Say("");
        NewQuestion();
    }
    if (auto* popup = GetComponent<AnimatedUI>()) popup->Show({});
}

void ParentalGate::Close() {
    _typed.clear();
    if (auto* popup = GetComponent<AnimatedUI>()) popup->Hide({});
}

void ParentalGate::SetDigitsShown(bool shown) {
    for (Button* button : digits)
        if (button) button->gameObject()->SetActive(shown);
    if (entered) entered->gameObject()->SetActive(shown);
}

void ParentalGate::NewQuestion() {
    _typed.clear();
    std::array<int32_t, 10> pool{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Shuffles from the end, swapping each place with one at or before it; the upper bound of
    // Range is exclusive, hence i + 1. Each digit is in the pool once, so the four taken from the
    // front differ.
    for (int32_t i = 9; i > 0; --i)
        std::swap(pool[i], pool[Random::Range(0, i + 1)]);
    _answer.assign(pool.begin(), pool.begin() + CODE_LENGTH);
    std::string text = "Grown-ups only: press the numbers ";
    for (int i = 0; i < CODE_LENGTH; ++i) {
        text += DIGIT_WORDS[static_cast<std::size_t>(_answer[i])];
        text += i + 1 < CODE_LENGTH ? ", " : " in order.";
    }
    if (question) question->text = text;

    // Shuffled separately from the answer, so the buttons' order tells nothing about it.
    _shown = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (int32_t i = 9; i > 0; --i)
        std::swap(_shown[i], _shown[Random::Range(0, i + 1)]);
    // The places are recorded before the first scatter and then kept, so that offsets do not add
    // up from one question to the next: a button at x = 100 stays within 76 to 124.
    if (_homes.size() != digits.size()) {
        _homes.clear();
        for (Button* button : digits) {
            auto* rect = button ? button->GetComponent<RectTransform>() : nullptr;
            _homes.push_back(rect ? rect->anchoredPosition : Vector2{});
        }
    }
    for (std::size_t i = 0; i < digits.size() && i < _shown.size(); ++i) {
        if (Label* label = LabelOf(digits[i])) label->text = std::to_string(_shown[i]);
        if (auto* rect = digits[i] ? digits[i]->GetComponent<RectTransform>() : nullptr) {
            rect->anchoredPosition = {
                _homes[i].x + static_cast<float>(Random::Range(-SCATTER, SCATTER + 1)),
                _homes[i].y + static_cast<float>(Random::Range(-SCATTER, SCATTER + 1))};
        }
    }
    ShowEntered();
}

// After two presses this reads "* * _ _"; the digits themselves are not shown.
void ParentalGate::ShowEntered() {
    if (!entered) return;
    std::string dots;
    for (int i = 0; i < CODE_LENGTH; ++i) {
        if (i) dots += ' ';
        dots += i < static_cast<int>(_typed.size()) ? "*" : "_";
    }
    entered->text = dots;
}

void ParentalGate::Say(std::string_view text) {
    if (message) message->text = std::string(text);
}

void ParentalGate::OnClickDigit(int32_t index) {
    if (locked() || _answer.empty() || index < 0 || index >= 10) return;
    // The index names the button, not the digit: if _shown[2] is 7, pressing button 2 adds 7.
    _typed.push_back(_shown[static_cast<std::size_t>(index)]);
    ShowEntered();
    // Nothing is judged before the last digit, so a wrong one is not given away early.
    if (static_cast<int>(_typed.size()) < CODE_LENGTH) return;
    if (_typed == _answer) {
        // With the answer gone, further presses do nothing while the popup hides and the scene
        // changes.
        _answer.clear();
        _typed.clear();
        _passes = _passes.get() + 1;
        if (auto* popup = GetComponent<AnimatedUI>()) popup->Hide({});
        SceneManager::LoadScene(GrownUpsCorner::SCENE);
        return;
    }
    // On the third wrong try at 100 seconds, the gate is locked until 160. The answer is cleared
    // too, so presses stay ignored until Open draws a new question.
    if (++_wrongTries >= TRIES) {
        _answer.clear();
        _lockedUntil = Time::Elapsed() + LOCKOUT_SECONDS;
        Say("");
        Close();
        return;
    }
    Say("Not quite. Try again.");
    // Empties _typed and redraws digits and places, but leaves the message just set.
    NewQuestion();
}

}  // namespace pw
