/*
 * Runs a twenty-one-step story in six scenes as table rows that use the move columns directly and
 * leave the other cell to the scene changes. A scene enters on a row without a clip, its remaining
 * elements follow one per spoken line, and the next scene's row takes the whole array out. The
 * inherited player reads the table to run a step, and the content check reads it to find unset or
 * absent elements.
 */
#include "stories/this_is_my_family_controller.h"

namespace pw {

void ThisIsMyFamilyController::Describe(Describer& d) {
    d.Field("scenes", scenes);
    d.Field("firstSceneGauis", firstSceneGauis);
    d.Field("secondSceneGauis", secondSceneGauis);
    d.Field("thirdSceneGauis", thirdSceneGauis);
    d.Field("forthSceneGauis", forthSceneGauis);
    d.Field("fifthSceneGauis", fifthSceneGauis);
    d.Field("sixthSceneGauis", sixthSceneGauis);
    d.Field("audioSource", audioSource);
    d.State("counter", counter);
    d.State("previousCounter", previousCounter);
    d.State("path", path);
    DescribeButtons(d);
}

const StoryScript<ThisIsMyFamilyController>& ThisIsMyFamilyController::Script() {
    using S = ThisIsMyFamilyController;
    // Lives until the program ends, so the references and the cue span handed out from it stay
    // valid.
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto Scenes = Name(&S::scenes, "scenes");
        const auto A = Elements(&S::firstSceneGauis, "firstSceneGauis");
        const auto B = Elements(&S::secondSceneGauis, "secondSceneGauis");
        const auto C = Elements(&S::thirdSceneGauis, "thirdSceneGauis");
        const auto D = Elements(&S::forthSceneGauis, "forthSceneGauis");
        const auto E = Elements(&S::fifthSceneGauis, "fifthSceneGauis");
        const auto F = Elements(&S::sixthSceneGauis, "sixthSceneGauis");
        // A scene change silences the line still speaking; the first also shows its scene.
        const Actions<S> FirstScene = {story::StopAudio(), Activate(Scenes, 0)};
        const Actions<S> NewScene = {story::StopAudio()};
        // Puts the other cell ahead of the move columns, so the voice stops, and in step 1
        // scenes[0] becomes active, before elements are told to move.
        constexpr OtherAt first = OtherAt::First;
        // F has to be here because no row moves it out on the way forward.
        const Actions<S> ResetEveryScenes = {
            Out(A.Every(), B.Every(), C.Every(), D.Every(), E.Every(), F.Every())};
        // A coming-back cell undoes the following step's moves, so a change to one row's moves
        // usually needs the row before it changed too. Returning from step 8 to 7, 8 > 7 holds:
        // all of B moves in and C[0] to C[3] move out, then B[6] moves in and dialog_5 plays.
        // Arriving from step 6 runs just B[6] and the clip.
        return StoryScript<S>{
            .shape = {.steps = 21, .audio = StoryAudio::Content, .start = StoryStart::FirstStep},
            // step, coming back first, moved out, texts and pictures, moved in, clip, other
            .rows =
                {
                    {1, {Out(A[3])}, {}, {}, {A.Span(0, 2)}, "", FirstScene, first},
                    {2, {Out(A[4])}, {}, {}, {A[3]}, "dialog_1"},
                    {3, {In(A.Every()), Out(B.Span(0, 3))}, {}, {}, {A[4]}, "dialog_2"},
                    {4, {Out(B[4])}, {A.Every()}, {}, {B.Span(0, 3)}, "", NewScene, first},
                    {5, {Out(B[5])}, {}, {}, {B[4]}, "dialog_3"},
                    {6, {Out(B[6])}, {}, {}, {B[5]}, "dialog_4"},
                    {7, {In(B.Every()), Out(C.Span(0, 3))}, {}, {}, {B[6]}, "dialog_5"},
                    {8, {Out(C[4])}, {B.Every()}, {}, {C.Span(0, 3)}, "", NewScene, first},
                    {9, {Out(C[5])}, {}, {}, {C[4]}, "dialog_6"},
                    {10, {Out(C[6])}, {}, {}, {C[5]}, "dialog_7"},
                    {11, {In(C.Every()), Out(D.Span(0, 3))}, {}, {}, {C[6]}, "dialog_8"},
                    {12, {Out(D[4])}, {C.Every()}, {}, {D.Span(0, 3)}, "", NewScene, first},
                    {13, {Out(D[5])}, {}, {}, {D[4]}, "dialog_9"},
                    {14, {Out(D[6])}, {}, {}, {D[5]}, "dialog_7"},
                    {15, {In(D.Every()), Out(E[0])}, {}, {}, {D[6]}, "dialog_7"},
                    {16, {Out(E[1])}, {D.Every()}, {}, {E[0]}, "", NewScene, first},
                    {17, {Out(E[2])}, {}, {}, {E[1]}, "dialog_12"},
                    {18, {In(E.Every()), Out(F.Span(0, 2))}, {}, {}, {E[2]}, "dialog_13"},
                    {19, {Out(F[3])}, {E.Every()}, {}, {F.Span(0, 2)}, "", NewScene, first},
                    {20, {Out(F[4])}, {}, {}, {F[3]}, "dialog_14"},
                    {21, {}, {}, {}, {F[4]}, "dialog_15"},
                },
            .wrapCleanUp = ResetEveryScenes,
        };
    }();
    return script;
}

}  // namespace pw
