/*
 * Builds twelve steps from four family members, each given by a picture and a text held in the
 * story's fields. Script pairs those fields with two clips per member and adds three rows for
 * each: picture, teacher, student. The fields are reached through member pointers, so one table,
 * built on the first call, serves all copies.
 */
#include "stories/ihave_a_an_controller.h"

#include <array>

namespace pw {

void IhaveAAnController::Describe(Describer& d) {
    d.Field("gAuis", gAuis);
    d.Field("imageHolder", imageHolder);
    d.Field("tmpTeacher", tmpTeacher);
    d.Field("tmpStudent", tmpStudent);
    d.Field("sister", sister);
    d.Field("txtSister", txtSister);
    d.Field("brother", brother);
    d.Field("txtBrother", txtBrother);
    d.Field("uncle", uncle);
    d.Field("txtUncle", txtUncle);
    d.Field("aunt", aunt);
    d.Field("txtAunt", txtAunt);
    d.State("counter", counter);
    d.State("previousCounter", previousCounter);
    d.State("path", path);
    d.State("audioSource", audioSource);
    DescribeButtons(d);
}

const StoryScript<IhaveAAnController>& IhaveAAnController::Script() {
    using S = IhaveAAnController;
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto G = Elements(&S::gAuis, "gAuis");
        const auto Holder = Name(&S::imageHolder, "imageHolder");
        const auto Teacher = Name(&S::tmpTeacher, "tmpTeacher");
        const auto Student = Name(&S::tmpStudent, "tmpStudent");
        struct Member {
            Named<S, PictureRef> picture;
            // Written to the teacher's label in one step and to the student's in the next, so a
            // change to the field shows in both bubbles.
            Named<S, std::string> text;
            // Member m has "dialog_" 2m + 1 and 2m + 2: the uncle, m = 2, has 5 and 6.
            std::string_view teacherClip, studentClip;
        };
        // Member m (0 to 3) is steps 3m + 1 to 3m + 3.
        const std::array<Member, 4> members{{
            {Name(&S::sister, "sister"), Name(&S::txtSister, "txtSister"), "dialog_1", "dialog_2"},
            {Name(&S::brother, "brother"), Name(&S::txtBrother, "txtBrother"), "dialog_3",
             "dialog_4"},
            {Name(&S::uncle, "uncle"), Name(&S::txtUncle, "txtUncle"), "dialog_5", "dialog_6"},
            {Name(&S::aunt, "aunt"), Name(&S::txtAunt, "txtAunt"), "dialog_7", "dialog_8"},
        }};
        std::vector<StoryRow<S>> rows;
        for (int32_t m = 0; m < static_cast<int32_t>(members.size()); ++m) {
            const Member& x = members[m];
            // Step 12 has no later member to come back from, so its restoring actions are left
            // empty.
            const bool last = m + 1 == static_cast<int32_t>(members.size());
            // step, coming back first, moved out, texts and pictures, moved in, clip
            rows.push_back(
                {3 * m + 1, {Out(G[1])}, {G.Every()}, {Sprite(Holder, x.picture)}, {G[0]}, ""});
            // Coming back from the student's step takes that bubble out again, leaving the picture
            // and the teacher.
            rows.push_back(
                {3 * m + 2, {Out(G[2])}, {}, {Text(Teacher, x.text)}, {G[1]}, x.teacherClip});
            // For m = 0 this is step 3. Step 4 moves every element out and puts the brother's
            // picture in the holder, so coming back brings the elements in and sets the sister's
            // picture again.
            rows.push_back({3 * m + 3,
                            last ? Actions<S>{}
                                 : Actions<S>{In(G.Every()), Sprite(Holder, x.picture), In(G[0])},
                            {},
                            {Text(Student, x.text)},
                            {G[2]},
                            x.studentClip});
        }
        // The 12 must stay three times the number of members, or the count and the rows no longer
        // agree.
        return StoryScript<S>{
            .shape = {.steps = 12, .audio = StoryAudio::Added, .start = StoryStart::FirstStep},
            .rows = std::move(rows),
            .wrapCleanUp = {},
        };
    }();
    return script;
}

}  // namespace pw
