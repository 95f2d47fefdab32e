/*
 * Builds nine steps from three people, each given by a photo, a name and an age held in the
 * story's own fields. Script lists which fields belong to which person and adds a card, a question
 * and an answer row for each. The story uses an AudioSource already on its object, so CheckContent
 * reports when there is none.
 */
#include "stories/how_old_are_you_controller.h"

#include <array>

#include "platform/core/game_object.h"

namespace pw {

void HowOldAreYouController::Describe(Describer& d) {
    d.Field("gAuis", gAuis);
    d.Field("tmpName", tmpName);
    d.Field("age", age);
    d.Field("answerAge", answerAge);
    d.Field("photo", photo);
    d.Field("firstImage", firstImage);
    d.Field("firstName", firstName);
    d.Field("firstAge", firstAge);
    d.Field("secondImage", secondImage);
    d.Field("secondName", secondName);
    d.Field("secondAge", secondAge);
    d.Field("thirdImage", thirdImage);
    d.Field("thirdName", thirdName);
    d.Field("thirdAge", thirdAge);
    d.State("_counter", counter);
    d.State("_previousCounter", previousCounter);
    d.State("Path", path);
    d.State("_audioSource", audioSource);
    DescribeButtons(d);
}

// Adds to the problems found by the base class and does not replace them: the base check runs
// whether or not the source is there.
void HowOldAreYouController::CheckContent(Problems& problems) const {
    // The object is tested first so that a story without one is reported too, with the same
    // message, instead of being dereferenced.
    if (!gameObject() || !gameObject()->GetComponent<AudioSource>())
        problems.push_back("_audioSource: no AudioSource on the story's object");
    Story::CheckContent(problems);
}

const StoryScript<HowOldAreYouController>& HowOldAreYouController::Script() {
    using S = HowOldAreYouController;
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto G = Elements(&S::gAuis, "gAuis");
        const auto Card = Name(&S::tmpName, "tmpName");
        const auto CardAge = Name(&S::age, "age");
        const auto Answer = Name(&S::answerAge, "answerAge");
        const auto Photo = Name(&S::photo, "photo");
        // Holds references to fields, not their values, because the table is built without any
        // story object; each copy of the story can thus show its own people.
        struct Person {
            Named<S, PictureRef> image;
            Named<S, std::string> name, age;
            // Runs one ahead of the person's number, "dialog_2" for the first, because "dialog_1"
            // is the question all three share.
            std::string_view answerClip;
        };
        // Person p (0 to 2) is steps 3p + 1 (card), 3p + 2 (question), 3p + 3 (answer).
        const std::array<Person, 3> people{{
            {Name(&S::firstImage, "firstImage"), Name(&S::firstName, "firstName"),
             Name(&S::firstAge, "firstAge"), "dialog_2"},
            {Name(&S::secondImage, "secondImage"), Name(&S::secondName, "secondName"),
             Name(&S::secondAge, "secondAge"), "dialog_3"},
            {Name(&S::thirdImage, "thirdImage"), Name(&S::thirdName, "thirdName"),
             Name(&S::thirdAge, "thirdAge"), "dialog_4"},
        }};
        std::vector<StoryRow<S>> rows;
        for (int32_t p = 0; p < static_cast<int32_t>(people.size()); ++p) {
            const Person& x = people[p];
            // Step 9 has no later card to come back from, so it gets no restoring actions.
            const bool last = p + 1 == static_cast<int32_t>(people.size());
            // step, coming back first, moved out, texts and pictures, moved in, clip
            rows.push_back({3 * p + 1,
                            {},
                            {G.Every()},
                            {Text(Card, x.name), Text(CardAge, x.age), Sprite(Photo, x.image)},
                            {G[0]},
                            ""});
            // Sets no text, since the question is the same for everyone. Coming back from the
            // answer only has to take the answer bubble out.
            rows.push_back({3 * p + 2, {Out(G[2])}, {}, {}, {G[1]}, "dialog_1"});
            // For p = 1 this is step 6. Step 7 has by then put the third person on the card and
            // moved everything out, so coming back writes the second name, photo and age again and
            // brings in the question; the row itself then fills and shows the answer.
            rows.push_back({3 * p + 3,
                            last ? Actions<S>{}
                                 : Actions<S>{Text(Card, x.name), Sprite(Photo, x.image),
                                              Text(CardAge, x.age), In(G[1])},
                            {},
                            {Text(Answer, x.age)},
                            {G[2]},
                            x.answerClip});
        }
        // The 9 must stay three times the number of people. OnObject is what makes the check in
        // CheckContent necessary.
        return StoryScript<S>{
            .shape = {.steps = 9, .audio = StoryAudio::OnObject, .start = StoryStart::FirstStep},
            .rows = std::move(rows),
            .wrapCleanUp = {Out(G[2])},
        };
    }();
    return script;
}

}  // namespace pw
