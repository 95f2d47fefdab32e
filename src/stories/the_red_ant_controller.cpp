/*
 * Plays a twelve-step story in four scenes from a table whose rows keep their moves in the other
 * cell, as named action sets, and leave the move columns empty. Script() builds that table; the
 * inherited player finds the row for the current counter, runs its coming-back cell if the story
 * went backwards, then the action set and, on a dialogue row, the clip. The content check walks
 * the same table, so naming an element there gets it both moved and checked.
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
    auto need = [&](const std::vector<AnimatedElement*>& elements, std::string_view name,
                    std::size_t count) {
        if (elements.size() < count)
            problems.push_back(std::string(name) + ": has " + std::to_string(elements.size()) +
                               " elements, the scene needs " + std::to_string(count));
    };
    // Each count is the highest index the script uses plus one: the first scene's set ends at [2]
    // and its bubbles at [4], so 5; the third's set ends at [3] and its bubbles at [5], so 6.
    need(firstSceneGauis, "firstSceneGauis", 5);
    need(secondSceneGauis, "secondSceneGauis", 5);
    need(thirdSceneGauis, "thirdSceneGauis", 6);
    need(forthSceneGauis, "forthSceneGauis", 6);
    if (scenes.empty() || !scenes[0]) problems.push_back("scenes[0]: not set");
    // Goes last because the base sorts the whole list and drops equal lines: row 1's Activate
    // reports an unset scenes[0] in the same words, and the two become one.
    Story::CheckContent(problems);
}

const StoryScript<TheRedAntController>& TheRedAntController::Script() {
    using S = TheRedAntController;
    // Built on the first call. The rows copy the action sets, so the local names can end with the
    // lambda, and member pointers let one table serve whichever instance runs it.
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto Scenes = Name(&S::scenes, "scenes");
        const auto First = Elements(&S::firstSceneGauis, "firstSceneGauis");
        const auto Second = Elements(&S::secondSceneGauis, "secondSceneGauis");
        const auto Third = Elements(&S::thirdSceneGauis, "thirdSceneGauis");
        const auto Forth = Elements(&S::forthSceneGauis, "forthSceneGauis");
        // The story's operations, one per scene change and per dialogue line (a line's
        // clip is its row's, played after the operation's moves). Only scenes[0] is ever
        // made active; the other scenes' roots stay as the template has them.
        const Actions<S> ShowFirstScene = {story::StopAudio(), Activate(Scenes, 0),
                                           In(First.Span(0, 2))};
        const Actions<S> ShowFirstSceneDialogOne = {In(First[3])};
        const Actions<S> ShowFirstSceneDialogTwo = {In(First[4])};
        // The old scene leaves with its bubbles, but the new one enters without [3] and [4], which
        // wait for steps 5 and 6.
        const Actions<S> ChangeFirstToSecondScene = {story::StopAudio(), Out(First.Every()),
                                                     In(Second.Span(0, 2))};
        const Actions<S> ShowSecondSceneDialogOne = {In(Second[3])};
        const Actions<S> ShowSecondSceneDialogTwo = {In(Second[4])};
        const Actions<S> ChangeSecondToThirdScene = {story::StopAudio(), Out(Second.Every()),
                                                     In(Third.Span(0, 3))};
        const Actions<S> ShowThirdSceneDialogOne = {In(Third[4])};
        const Actions<S> ShowThirdSceneDialogTwo = {In(Third[5])};
        const Actions<S> ChangeThirdToForthScene = {story::StopAudio(), Out(Third.Every()),
                                                    In(Forth.Span(0, 3))};
        const Actions<S> ShowForthSceneDialogOne = {In(Forth[4])};
        const Actions<S> ShowForthSceneDialogTwo = {In(Forth[5])};
        const Actions<S> ResetEveryScenes = {
            Out(First.Every(), Second.Every(), Third.Every(), Forth.Every())};
        // Dialogue rows need this because the default, Last, would start the clip before the
        // bubble moves in. Scene-change rows can keep the default while their clip is empty;
        // otherwise StopAudio would run after the clip had started.
        constexpr OtherAt moves = OtherAt::BeforeClip;
        // Going back from step 4 to 3, 4 > 3 holds, so the whole first scene moves in and [0] to
        // [2] of the second move out, then bubble [4] moves in and dialog_2 plays. Arriving from
        // step 2 skips the first two moves.
        return StoryScript<S>{
            .shape = {.steps = 12, .audio = StoryAudio::Content, .start = StoryStart::FirstStep},
            // step, coming back first, –, –, –, clip, the operation that moves
            .rows =
                {
                    {1, {Out(First[3])}, {}, {}, {}, "", ShowFirstScene},
                    {2, {Out(First[4])}, {}, {}, {}, "dialog_1", ShowFirstSceneDialogOne, moves},
                    {3,
                     {In(First.Every()), Out(Second.Span(0, 2))},
                     {},
                     {},
                     {},
                     "dialog_2",
                     ShowFirstSceneDialogTwo,
                     moves},
                    {4, {Out(Second[3])}, {}, {}, {}, "", ChangeFirstToSecondScene},
                    {5, {Out(Second[4])}, {}, {}, {}, "dialog_3", ShowSecondSceneDialogOne, moves},
                    {6,
                     {In(Second.Every()), Out(Third.Span(0, 3))},
                     {},
                     {},
                     {},
                     "dialog_4",
                     ShowSecondSceneDialogTwo,
                     moves},
                    {7, {Out(Third[4])}, {}, {}, {}, "", ChangeSecondToThirdScene},
                    {8, {Out(Third[5])}, {}, {}, {}, "dialog_5", ShowThirdSceneDialogOne, moves},
                    {9,
                     {In(Third.Every()), Out(Forth.Span(0, 3))},
                     {},
                     {},
                     {},
                     "dialog_6",
                     ShowThirdSceneDialogTwo,
                     moves},
                    {10, {Out(Forth[4])}, {}, {}, {}, "", ChangeThirdToForthScene},
                    {11, {Out(Forth[5])}, {}, {}, {}, "dialog_7", ShowForthSceneDialogOne, moves},
                    {12, {}, {}, {}, {}, "dialog_8", ShowForthSceneDialogTwo, moves},
                },
            .wrapCleanUp = ResetEveryScenes,
        };
    }();
    return script;
}

}  // namespace pw
