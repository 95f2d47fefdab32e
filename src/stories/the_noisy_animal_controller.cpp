/*
 * Runs a 21-step night story from a table of rows. BeforeFirstStep sets the ambience looping on
 * its own source; from then on the rows of Script drive the pictures, bubbles, texts and voice
 * clips. One set of three animal elements and three bubbles serves the cats, cows, dogs and goats
 * in turn, so each change of kind moves them out, swaps the pictures and moves the animals in
 * again. Describe and CheckContent tie the members to their names and report a missing ambience
 * source.
 */
#include "stories/the_noisy_animal_controller.h"

#include "platform/res/resources.h"

namespace pw {

void TheNoisyAnimalController::Describe(Describer& d) {
    d.Field("goAnimals", goAnimals);
    d.Field("gAuis", gAuis);
    d.Field("gauiAnimals", gauiAnimals);
    d.Field("backgroundSound", backgroundSound);
    // The voices use the inherited audioSource under another name; taking it from VOICE_FIELD
    // keeps this entry and the content problems in step.
    d.Field(VOICE_FIELD, audioSource);
    d.Field("cats", cats);
    d.Field("cows", cows);
    d.Field("dogs", dogs);
    d.Field("goats", goats);
    d.Field("tmpTexts", tmpTexts);
    d.State("_counter", counter);
    d.State("_previousCounter", previousCounter);
    d.State("Path", path);
    DescribeButtons(d);
}

void TheNoisyAnimalController::CheckContent(Problems& problems) const {
    // BeforeFirstStep returns quietly without this source, so the gap has to be reported here. The
    // base check still runs afterwards and adds to the same list.
    if (!backgroundSound) problems.push_back("backgroundSound: not set");
    Story::CheckContent(problems);
}

// Joins path and AMBIENCE with no separator, so path has to end in a slash: with the constructor's
// folder the clip is listen_and_practise/unit2/lesson6/night_effect.
void TheNoisyAnimalController::BeforeFirstStep() {
    if (!backgroundSound) return;
    // A missing ambience leaves the story silent under its voices and changes nothing else.
    backgroundSound->SetClip(Resources::Clip(path + std::string(AMBIENCE)));
    // The steps advance at the reader's pace, so the sound has to repeat; loop and volume are set
    // before Play so that it starts with both in force.
    backgroundSound->loop = true;
    backgroundSound->volume = AMBIENCE_VOLUME;
    backgroundSound->Play();
}

const StoryScript<TheNoisyAnimalController>& TheNoisyAnimalController::Script() {
    using S = TheNoisyAnimalController;
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto G = Elements(&S::gAuis, "gAuis");
        const auto GA = Elements(&S::gauiAnimals, "gauiAnimals");
        const auto Texts = Name(&S::tmpTexts, "tmpTexts");
        const auto Animals = Name(&S::goAnimals, "goAnimals");
        const auto Cats = Name(&S::cats, "cats");
        const auto Cows = Name(&S::cows, "cows");
        const auto Dogs = Name(&S::dogs, "dogs");
        const auto Goats = Name(&S::goats, "goats");
        // The three animals on screen, and the noise, be-quiet and sorry bubbles.
        const auto animals = GA.Span(0, 2);
        // Span includes both ends, so this is G[3], G[4] and G[5]; G[6] already belongs to the
        // morning.
        const auto bubbles = G.Span(3, 5);
        // The first group of a row undoes the row after it, so neighbouring rows must be edited
        // together. Row 7 clears the animals and bubbles and brings the cows in; coming back, row
        // 6 moves the animals out, returns the bubbles, restores the cat pictures and only then
        // moves the animals in, which keeps the swap between the two moves. Row 18 restores no
        // pictures because row 19 changes none.
        return StoryScript<S>{
            .shape = {.steps = 21, .audio = StoryAudio::Content, .start = StoryStart::FirstStep},
            // step, coming back first, moved out, texts and pictures, moved in, clip
            .rows =
                {
                    {1, {Out(G[2])}, {}, {}, {G[0], G[1]}, ""},
                    {2, {In(G[0], G[1], G[2]), Out(animals)}, {}, {}, {G[2]}, "good_night"},
                    // cats
                    {3, {Out(G[3])}, {G.Span(0, 2)}, {Sprites(Animals, Cats)}, {animals}, ""},
                    {4, {Out(G[4])}, {}, {Text(Texts, 0, "Meow\nMeow")}, {G[3]}, "meow_meow"},
                    {5, {Out(G[5])}, {}, {Text(Texts, 1, "Be quiet.")}, {G[4]}, "be_quiet"},
                    {6,
                     {Out(animals), In(bubbles), Sprites(Animals, Cats), In(animals)},
                     {},
                     {Text(Texts, 2, "Sorry\nMeow\nMeow")},
                     {G[5]},
                     "sorry_meow_meow"},
                    // cows
                    {7, {Out(G[3])}, {animals, bubbles}, {Sprites(Animals, Cows)}, {animals}, ""},
                    {8, {Out(G[4])}, {}, {Text(Texts, 0, "Moo\nMoo")}, {G[3]}, "moo_moo"},
                    {9, {Out(G[5])}, {}, {Text(Texts, 1, "Be quiet.")}, {G[4]}, "be_quiet"},
                    {10,
                     {Out(animals), In(bubbles), Sprites(Animals, Cows), In(animals)},
                     {},
                     {Text(Texts, 2, "Sorry\nMoo\nMoo")},
                     {G[5]},
                     "sorry_moo_moo"},
                    // dogs
                    {11, {Out(G[3])}, {animals, bubbles}, {Sprites(Animals, Dogs)}, {animals}, ""},
                    {12, {Out(G[4])}, {}, {Text(Texts, 0, "Woof\nWoof")}, {G[3]}, "woof_woof"},
                    {13, {Out(G[5])}, {}, {Text(Texts, 1, "Be quiet.")}, {G[4]}, "be_quiet"},
                    {14,
                     {Out(animals), In(bubbles), Sprites(Animals, Dogs), In(animals)},
                     {},
                     {Text(Texts, 2, "Sorry\nWoof\nWoof")},
                     {G[5]},
                     "sorry_woof_woof"},
                    // goats; their be-quiet line has no full stop
                    {15, {Out(G[3])}, {animals, bubbles}, {Sprites(Animals, Goats)}, {animals}, ""},
                    {16, {Out(G[4])}, {}, {Text(Texts, 0, "Baa\nBaa")}, {G[3]}, "baa_baa"},
                    {17, {Out(G[5])}, {}, {Text(Texts, 1, "Be quiet")}, {G[4]}, "be_quiet"},
                    {18,
                     {In(animals), In(bubbles), Out(GA[3]), Out(G[6])},
                     {},
                     {Text(Texts, 2, "Sorry\nBaa\nBaa")},
                     {G[5]},
                     "sorry_baa_baa"},
                    // morning
                    {19, {Out(G[7])}, {animals, bubbles}, {}, {GA[3], G[6]}, ""},
                    {20, {Out(G[8])}, {}, {}, {G[7]}, "cock_a_doodle_doo"},
                    {21, {}, {}, {}, {G[8]}, "Oh_no_its_morning"},
                },
            .wrapCleanUp = {Out(GA[3], G[6], G[7], G[8])},
        };
    }();
    return script;
}

}  // namespace pw
