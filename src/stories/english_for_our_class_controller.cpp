#include "stories/english_for_our_class_controller.h"

#include "platform/core/facades.h"

namespace pw {

void EnglishForOurClassController::Describe(Describer& d) {
    d.Field("gAuis", gAuis);
    d.Field("sitDown", sitDown);
    d.Field("standUp", standUp);
    d.Field("raiseYourHand", raiseYourHand);
    d.Field("clapYourHand", clapYourHand);
    d.Field("openYourBook", openYourBook);
    d.Field("closeYourBook", closeYourBook);
    d.Field("studentImage", studentImage);
    d.Field("tmpTeacherDialog", tmpTeacherDialog);
    d.State("counter", counter);
    d.State("previousCounter", previousCounter);
    d.State("audioSource", audioSource);
    d.State("path", path);
    DescribeButtons(d);
}

const StoryScript<EnglishForOurClassController>& EnglishForOurClassController::Script() {
    using S = EnglishForOurClassController;
    static const StoryScript<S> script = [] {
        using namespace story;
        const auto G = Elements(&S::gAuis, "gAuis");
        const auto Class = Name(&S::studentImage, "studentImage");
        const auto Teacher = Name(&S::tmpTeacherDialog, "tmpTeacherDialog");
        const auto SitDown = Name(&S::sitDown, "sitDown");
        const auto StandUp = Name(&S::standUp, "standUp");
        const auto RaiseYourHand = Name(&S::raiseYourHand, "raiseYourHand");
        const auto ClapYourHand = Name(&S::clapYourHand, "clapYourHand");
        const auto OpenYourBook = Name(&S::openYourBook, "openYourBook");
        const auto CloseYourBook = Name(&S::closeYourBook, "closeYourBook");
        // Start FadeImage(command[1]): the class carrying the command out.
        auto FadeImage = [](Named<S, std::vector<PictureRef>> command) {
            return StoryAction<S>(
                [command](S& s) {
                    s.StartCoroutine(s.FadeImage(detail::At(s.*command.member, 1)));
                },
                [command](const S& s, Problems& p) {
                    if (!detail::At(s.*command.member, 1))
                        p.push_back(detail::Indexed(command.name, 1) + ": not set");
                });
        };
        constexpr OtherAt first = OtherAt::First;
        return StoryScript<S>{
            .shape = {.steps = 12, .audio = StoryAudio::Added, .start = StoryStart::FirstStep},
            // step, coming back first, moved out, texts and pictures, moved in, clip, other
            .rows =
                {
                    {1, {}, {}, {Sprite(Class, SitDown, 0)}, {G[0]}, ""},
                    {2,
                     {},
                     {},
                     {Text(Teacher, "Sit down.")},
                     {G[1]},
                     "dialog_1",
                     {FadeImage(SitDown)},
                     first},
                    {3, {}, {G[1]}, {Sprite(Class, StandUp, 0)}, {G[0]}, ""},
                    {4,
                     {},
                     {},
                     {Text(Teacher, "Stand up.")},
                     {G[1]},
                     "dialog_2",
                     {FadeImage(StandUp)},
                     first},
                    {5, {}, {G[1]}, {Sprite(Class, RaiseYourHand, 0)}, {G[0]}, ""},
                    {6,
                     {},
                     {},
                     {Text(Teacher, "Raise your hand.")},
                     {G[1]},
                     "dialog_3",
                     {FadeImage(RaiseYourHand)},
                     first},
                    {7, {}, {G[1]}, {Sprite(Class, ClapYourHand, 0)}, {G[0]}, ""},
                    {8,
                     {},
                     {},
                     {Text(Teacher, "Clap your hands.")},
                     {G[1]},
                     "dialog_4",
                     {FadeImage(ClapYourHand)},
                     first},
                    {9, {}, {G[1]}, {Sprite(Class, OpenYourBook, 0)}, {G[0]}, ""},
                    {10,
                     {},
                     {},
                     {Text(Teacher, "Open your book.")},
                     {G[1]},
                     "dialog_5",
                     {FadeImage(OpenYourBook)},
                     first},
                    {11, {}, {G[1]}, {Sprite(Class, CloseYourBook, 0)}, {G[0]}, ""},
                    {12,
                     {},
                     {},
                     {Text(Teacher, "Close your book.")},
                     {G[1]},
                     "dialog_6",
                     {FadeImage(CloseYourBook)},
                     first},
                },
            .wrapCleanUp = {Out(G[1])},
        };
    }();
    return script;
}

void EnglishForOurClassController::SetAlpha(float alpha) {
    if (studentImage) studentImage->color = {1, 1, 1, alpha};
}

Routine EnglishForOurClassController::FadeImage(PictureRef image) {
    float alpha = 1;
    while (alpha >= 0) {
        SetAlpha(alpha);
        co_await NextFrame();
        alpha -= Time::DeltaTime();
    }
    // A missing picture keeps the one on show rather than clearing it.
    if (studentImage && image) studentImage->sprite = image;
    alpha = 0;
    // The last alpha set stays: the frame on which it passes 1 sets nothing.
    while (alpha <= 1) {
        SetAlpha(alpha);
        co_await NextFrame();
        alpha += Time::DeltaTime();
    }
}

}  // namespace pw
