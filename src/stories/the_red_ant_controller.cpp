/*
 * Plays four scenes of three steps each: one step builds the scene and two speak its lines. The
 * rows of Script hold only what coming back must undo and a Call; the moves and clips themselves
 * are in the operations further down. A scene's layout is therefore written in three places, the
 * operations, the spans in the rows and the counts in CheckContent, and these have to agree. The
 * wrap goes through ResetEveryScenes, which empties the four sets.
 */
#include "stories/the_red_ant_controller.h"

namespace pw {

void TheRedAntController::Describe(Describer& d) {
    d.Field("scenes", scenes);
    d.Field("firstSceneGauis", firstSceneGauis);
    d.Field("secondSceneGauis", secondSceneGauis);
    d.Field("thirdSceneGauis", thirdSceneGauis);
    d.Field("forthSceneGauis", forthSceneGauis);
    d.Field("audioSource", audioSource);
    d.State("counter", counter);
    d.State("previousCounter", previousCounter);
    d.State("path", path);
    DescribeButtons(d);
}

void TheRedAntController::CheckContent(Problems& problems) const {
    // Each count is the highest index the operations use, plus one: the last bubble is [4] in the
    // first two sets and [5] in the other two, hence 5 and 6. A first set of four is reported as
    // having 4 elements where the scene needs 5; a longer set passes.
    auto need = [&](const std::vector<AnimatedElement*>& elements, std::string_view name,
                    std::size_t count) {
        if (elements.size() < count)
            problems.push_back(std::string(name) + ": has " + std::to_string(elements.size()) +
                               " elements, the scene needs " + std::to_string(count));
    };
    need(firstSceneGauis, "firstSceneGauis", 5);
    need(secondSceneGauis, "secondSceneGauis", 5);
    need(thirdSceneGauis, "thirdSceneGauis", 6);
    need(forthSceneGauis, "forthSceneGauis", 6);
    // The empty test comes first so that scenes[0] is not read from an empty vector.
    // ShowFirstScene has the same guard and carries on without the root, so its absence is
    // reported here.
    if (scenes.empty() || !scenes[0]) problems.push_back("scenes[0]: not set");
    Story::CheckContent(problems);
}

const StoryScript<TheRedAntController>& TheRedAntController::Script() {
    using S = TheRedAntController;
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto First = Elements(&S::firstSceneGauis, "firstSceneGauis");
        const auto Second = Elements(&S::secondSceneGauis, "secondSceneGauis");
        const auto Third = Elements(&S::thirdSceneGauis, "thirdSceneGauis");
        const auto Forth = Elements(&S::forthSceneGauis, "forthSceneGauis");
        // Rows 3, 6 and 9 end a scene, so coming back to them must undo a whole scene change. Row
        // 4 clears the first set and moves Second[0] to Second[2] in; row 3 reverses both before
        // ShowFirstSceneDialogTwo speaks its line again. The Third and Forth spans run to [3]
        // because those scenes are built from four elements.
        return StoryScript<S>{
            .shape = {.steps = 12, .audio = StoryAudio::Content, .start = StoryStart::FirstStep},
            // step, coming back first, –, –, –, –, the operation that moves and speaks
            .rows =
                {
                    {1, {Out(First[3])}, {}, {}, {}, "", {Call(&S::ShowFirstScene)}},
                    {2, {Out(First[4])}, {}, {}, {}, "", {Call(&S::ShowFirstSceneDialogOne)}},
                    {3,
                     {In(First.Every()), Out(Second.Span(0, 2))},
                     {},
                     {},
                     {},
                     "",
                     {Call(&S::ShowFirstSceneDialogTwo)}},
                    {4, {Out(Second[3])}, {}, {}, {}, "", {Call(&S::ChangeFirstToSecondScene)}},
                    {5, {Out(Second[4])}, {}, {}, {}, "", {Call(&S::ShowSecondSceneDialogOne)}},
                    {6,
                     {In(Second.Every()), Out(Third.Span(0, 3))},
                     {},
                     {},
                     {},
                     "",
                     {Call(&S::ShowSecondSceneDialogTwo)}},
                    {7, {Out(Third[4])}, {}, {}, {}, "", {Call(&S::ChangeSecondToThirdScene)}},
                    {8, {Out(Third[5])}, {}, {}, {}, "", {Call(&S::ShowThirdSceneDialogOne)}},
                    {9,
                     {In(Third.Every()), Out(Forth.Span(0, 3))},
                     {},
                     {},
                     {},
                     "",
                     {Call(&S::ShowThirdSceneDialogTwo)}},
                    {10, {Out(Forth[4])}, {}, {}, {}, "", {Call(&S::ChangeThirdToForthScene)}},
                    {11, {Out(Forth[5])}, {}, {}, {}, "", {Call(&S::ShowForthSceneDialogOne)}},
                    {12, {}, {}, {}, {}, "", {Call(&S::ShowForthSceneDialogTwo)}},
                },
            .wrapCleanUp = {Call(&S::ResetEveryScenes)},
        };
    }();
    return script;
}

// The operations, one per scene change and per dialogue line. Only scenes[0] is ever
// made active; the other scenes' roots stay as the template has them.

void TheRedAntController::ShowFirstScene() {
    StopAudio();
    if (!scenes.empty() && scenes[0]) scenes[0]->SetActive(true);
    MoveIn(firstSceneGauis, 0, 2);
}

void TheRedAntController::ShowFirstSceneDialogOne() {
    MoveIn(firstSceneGauis, 3, 3);
    // A clip renamed here must be renamed in OWN_CLIPS too, since the rows don't carry the name.
    // Scene n speaks dialogs 2n - 1 and 2n, so the third has dialog_5 and dialog_6.
    PlayClip("dialog_1");
}

void TheRedAntController::ShowFirstSceneDialogTwo() {
    MoveIn(firstSceneGauis, 4, 4);
    PlayClip("dialog_2");
}

void TheRedAntController::ChangeFirstToSecondScene() {
    StopAudio();
    // Takes the bubbles as well as the picture, because the two dialogue steps have left [3] and
    // [4] in.
    MoveOutEvery(firstSceneGauis);
    MoveIn(secondSceneGauis, 0, 2);
}

void TheRedAntController::ShowSecondSceneDialogOne() {
    MoveIn(secondSceneGauis, 3, 3);
    PlayClip("dialog_3");
}

void TheRedAntController::ShowSecondSceneDialogTwo() {
    MoveIn(secondSceneGauis, 4, 4);
    PlayClip("dialog_4");
}

void TheRedAntController::ChangeSecondToThirdScene() {
    StopAudio();
    MoveOutEvery(secondSceneGauis);
    // Must match Third.Span(0, 3) in row 6, which takes these four away again on coming back.
    MoveIn(thirdSceneGauis, 0, 3);
}

void TheRedAntController::ShowThirdSceneDialogOne() {
    MoveIn(thirdSceneGauis, 4, 4);
    PlayClip("dialog_5");
}

void TheRedAntController::ShowThirdSceneDialogTwo() {
    MoveIn(thirdSceneGauis, 5, 5);
    PlayClip("dialog_6");
}

void TheRedAntController::ChangeThirdToForthScene() {
    StopAudio();
    MoveOutEvery(thirdSceneGauis);
    MoveIn(forthSceneGauis, 0, 3);
}

void TheRedAntController::ShowForthSceneDialogOne() {
    MoveIn(forthSceneGauis, 4, 4);
    PlayClip("dialog_7");
}

void TheRedAntController::ShowForthSceneDialogTwo() {
    MoveIn(forthSceneGauis, 5, 5);
    PlayClip("dialog_8");
}

// After step 12 only the fourth set is still in, yet each set is swept, so the result doesn't
// depend on which scene was on stage. scenes[0] stays active.
void TheRedAntController::ResetEveryScenes() {
    MoveOutEvery(firstSceneGauis);
    MoveOutEvery(secondSceneGauis);
    MoveOutEvery(thirdSceneGauis);
    MoveOutEvery(forthSceneGauis);
}

}  // namespace pw
