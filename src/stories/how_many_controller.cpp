/*
 * Turns a table of ten question and answer pairs into the twenty steps of the story. Script loops
 * over the pairs once, on its first call, and adds two rows for each, so wording, clips and
 * pictures are changed in the table and the movement of the bubbles in the loop.
 */
#include "stories/how_many_controller.h"

#include <array>

namespace pw {
namespace {

struct Pair {
    // Counts from 1 without gaps, because the step numbers and the tests for the first and last
    // pair are worked out from it.
    int32_t k;        // question 2k - 1, answer 2k
    // Equals k - 1 in every row, so the pictures must be in question order: fruits[7] goes with "8
    // bananas".
    int32_t picture;  // into fruits
    std::string_view question, questionClip, answer, answerClip;
};

// Mangoes, oranges, bananas, papayas and apples are each asked about twice.
constexpr std::array<Pair, 10> PAIRS{{
    {1, 0, "How many bananas\nare there?", "question_banana", "1 banana", "dialog_1"},
    {2, 1, "How many papayas\nare there?", "question_papaya", "2 papayas", "dialog_2"},
    {3, 2, "How many apples\nare there?", "question_apple", "3 apples", "dialog_3"},
    {4, 3, "How many mangoes\nare there?", "question_mango", "4 mangoes", "dialog_4"},
    {5, 4, "How many oranges\nare there?", "question_orange", "5 oranges", "dialog_5"},
    {6, 5, "How many mangoes\nare there?", "question_mango", "6 mangoes", "dialog_6"},
    {7, 6, "How many oranges\nare there?", "question_orange", "7 oranges", "dialog_7"},
    {8, 7, "How many bananas\nare there?", "question_banana", "8 bananas", "dialog_8"},
    {9, 8, "How many papayas\nare there?", "question_papaya", "9 papayas", "dialog_9"},
    {10, 9, "How many apples\nare there?", "question_apple", "10 apples", "dialog_10"},
}};

}  // namespace

// counter, previousCounter, audioSource and path are inherited from Story; the other members are
// declared in this class.
void HowManyController::Describe(Describer& d) {
    d.Field("gAuis", gAuis);
    d.Field("fruits", fruits);
    d.Field("currentFruit", currentFruit);
    d.Field("tmpTeacher", tmpTeacher);
    d.Field("tmpStudent", tmpStudent);
    d.State("counter", counter);
    d.State("previousCounter", previousCounter);
    d.State("audioSource", audioSource);
    d.State("path", path);
    DescribeButtons(d);
}

const StoryScript<HowManyController>& HowManyController::Script() {
    using S = HowManyController;
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto G = Elements(&S::gAuis, "gAuis");
        const auto Fruit = Name(&S::currentFruit, "currentFruit");
        const auto Fruits = Name(&S::fruits, "fruits");
        const auto Teacher = Name(&S::tmpTeacher, "tmpTeacher");
        const auto Student = Name(&S::tmpStudent, "tmpStudent");
        std::vector<StoryRow<S>> rows;
        // Pair 4, traced: step 7 shows fruits[3], asks about mangoes and uses "question_mango";
        // step 8 adds "4 mangoes" with "dialog_4".
        for (const Pair& p : PAIRS) {
            // Used in both rows: the question step writes it, and the answer step writes it again
            // when the story comes back.
            const std::string question(p.question);
            // Step 1 has no earlier answer to move out, whereas step 3 must remove the answer of
            // step 2. Step 20 has no later question whose picture and text would need undoing.
            const bool first = p.k == 1, last = p.k == static_cast<int32_t>(PAIRS.size());
            // step, coming back first, moved out, texts and pictures, moved in, clip
            rows.push_back({2 * p.k - 1,
                            {Out(G[2])},
                            first ? StoryRow<S>::Elements{} : StoryRow<S>::Elements{G[2]},
                            {Sprite(Fruit, Fruits, p.picture), Text(Teacher, question)},
                            {G[0], G[1]},
                            p.questionClip});
            // Coming back from the next question rebuilds this one before the answer.
            rows.push_back(
                {2 * p.k,
                 last ? Actions<S>{}
                      : Actions<S>{In(G[2]), Out(G[0]), Out(G[1]), Sprite(Fruit, Fruits, p.picture),
                                   In(G[0]), Text(Teacher, question), In(G[1])},
                 {},
                 {Text(Student, std::string(p.answer))},
                 {G[2]},
                 p.answerClip});
        }
        // The step count is written by hand and must stay at twice the number of pairs. The
        // clean-up removes the last answer bubble, which step 1 does not list among the elements
        // it moves out.
        return StoryScript<S>{
            .shape = {.steps = 20, .audio = StoryAudio::Added, .start = StoryStart::FirstStep},
            .rows = std::move(rows),
            .wrapCleanUp = {Out(G[2])},
        };
    }();
    return script;
}

}  // namespace pw
