/*
 * Plays tween sequences frame by frame and compares the scene with a timetable worked out by hand.
 * Quiz builds the objects and two long timelines, and its callbacks write their name and time into
 * calls, which the tests read after running to a chosen moment. The later tests use a bare
 * AnimFixture for the edge cases: a frame longer than the sequence, a step of no length, a
 * destroyed object and a kill from inside a callback. Times add up from the moment the sequence is
 * made, so a changed delay or duration shifts the samples after it.
 */
#include "platform/anim/sequence.h"

#include <gtest/gtest.h>

#include "anim_fixture.h"

namespace pw {
namespace {

using test::AnimFixture;
using test::DT;

// The quiz's question: panel, cover and three options, and the trophy.
struct Quiz : AnimFixture {
    GameObject* panel = Element("PanelQuestion");
    GameObject* cover = Element("ImgCover", panel);
    GameObject* answers = Element("PanelAnswer");
    std::vector<RectTransform*> options;
    GameObject* trophy = Element("Trophy");
    RectTransform* trophyRect = trophy->GetComponent<RectTransform>();
    std::vector<std::pair<std::string, double>> calls;

    Quiz() {
        for (int i = 0; i < 3; ++i) {
            auto* rect =
                Element("Option" + std::to_string(i), answers)->GetComponent<RectTransform>();
            // The options wait at 500 and later slide to -500, a way of 1000 that the expected
            // slide value is built on.
            rect->anchoredPosition.x = 500;
            options.push_back(rect);
        }
        panel->transform().localScale = {0, 0, 0};
    }
    // Keeps the clock's time beside the name, so a test can check when a callback ran as well as
    // that it ran.
    void Note(const std::string& what) { calls.emplace_back(what, Time::Elapsed()); }

    void NextQuestion() {
        // Timetable: wait until 1 s, panel grows until 1.25, pause until 2.25, cover moves until
        // 2.75, then the completion callback runs.
        Tweens::NewSequence()
            .SetDelay(1)
            .Append(Tweens::Scale(panel, 1, 0.25f).SetEase(Ease::OutBack))
            .AppendInterval(1)
            .Append(Tweens::MoveLocalY(cover, 920, 0.5f).SetEase(Ease::InBack))
            .OnComplete([this] {
                Note("slide in");
                // These slides are tweens of their own, made when the sequence ends, so their
                // delays count from 2.75 s. Option 0 moves from 3.0 to 3.5 s, option 1 from 3.25
                // to 3.75 and option 2 from 3.5 to 4.0.
                for (std::size_t i = 0; i < options.size(); ++i)
                    Tweens::AnchorPosX(options[i], -500, 0.5f)
                        .SetEase(Ease::OutBack)
                        .SetDelay(0.25f * static_cast<float>(i + 1));
            });
    }
    void ShowTrophy(Vector3 landing, Vector2 landingSize) {
        trophy->transform().localScale = {0, 0, 0};
        // Timetable: the first callback at 2 s, growth until 2.5, pause until 3.5, then flight and
        // resize together until 4.0. Join starts its tween along with the step appended before it
        // and adds no time of its own here.
        Tweens::NewSequence()
            .SetDelay(2)
            .AppendCallback([this] { Note("reset stars"); })
            .Append(Tweens::Scale(trophy, 1, 0.5f).SetEase(Ease::OutBack))
            .AppendInterval(1)
            .Append(Tweens::Move(trophy, landing, 0.5f).SetEase(Ease::InQuad))
            .Join(Tweens::Size(trophyRect, landingSize, 0.5f).SetEase(Ease::InQuad))
            .OnComplete([this] { Note("trophy done"); });
    }
};

TEST(Sequence, QuestionTimelineGrowsThePanelUncoversThePictureThenSlidesTheOptionsIn) {
    Quiz q;
    q.NextQuestion();
    // The sample at 1.2 s is 0.2 s into a growth of 0.25 s, hence 0.8. The other two are half-way
    // points: dip is 920 * -0.0877, about -80.7, and slide is 500 - 1087.7, about -587.7, past the
    // target because OutBack overshoots.
    const float grow = Evaluate(Ease::OutBack, 0.8f);
    const float dip = 920 * Evaluate(Ease::InBack, 0.5f);
    const float slide = 500 - 1000 * Evaluate(Ease::OutBack, 0.5f);
    struct Sample {
        double at;
        float scale, coverY, option0, option1, option2;
    };
    const Sample samples[] = {
        {0.5, 0, 0, 500, 500, 500},        {1.0, 0, 0, 500, 500, 500},
        {1.2, grow, 0, 500, 500, 500},     {1.25, 1, 0, 500, 500, 500},
        {2.25, 1, 0, 500, 500, 500},       {2.5, 1, dip, 500, 500, 500},
        {2.75, 1, 920, 500, 500, 500},     {3.0, 1, 920, 500, 500, 500},
        {3.25, 1, 920, slide, 500, 500},   {3.5, 1, 920, -500, slide, 500},
        {3.75, 1, 920, -500, -500, slide}, {4.0, 1, 920, -500, -500, -500},
    };
    double now = 0;  // every sample falls on a frame
    for (const Sample& s : samples) {
        // Run takes a length of time, not a moment, so the time already played is subtracted.
        q.Run(s.at - now);
        now = s.at;
        SCOPED_TRACE(testing::Message() << "at " << s.at << " s");
        EXPECT_NEAR(q.panel->transform().localScale.x, s.scale, 1e-4);
        EXPECT_NEAR(q.cover->transform().localPosition.y, s.coverY, 1e-3);
        EXPECT_NEAR(q.options[0]->anchoredPosition.x, s.option0, 1e-3);
        EXPECT_NEAR(q.options[1]->anchoredPosition.x, s.option1, 1e-3);
        EXPECT_NEAR(q.options[2]->anchoredPosition.x, s.option2, 1e-3);
    }
    ASSERT_EQ(q.calls.size(), 1u);
    EXPECT_NEAR(q.calls[0].second, 2.75, 1e-6);
}

TEST(Sequence, TrophyTimelineCallsBackAtItsStartAndMovesAndResizesTogether) {
    Quiz q;
    q.trophy->transform().localPosition = {640, 360, 0};
    q.ShowTrophy({1200, 680, 0}, {80, 80});
    q.Run(2.0);
    ASSERT_EQ(q.calls.size(), 1u);
    EXPECT_EQ(q.calls[0].first, "reset stars");
    EXPECT_NEAR(q.calls[0].second, 2.0, 1e-6);
    // At exactly 2 s the callback has run, but the growth step after it has had no time yet.
    EXPECT_EQ(q.trophy->transform().localScale.x, 0);
    q.Run(0.5);
    EXPECT_EQ(q.trophy->transform().localScale.x, 1);
    q.Run(1.0);  // 3.5 s: the flight starts from where the trophy stands
    EXPECT_NEAR(q.trophy->transform().position().x, 640, 1e-3);
    EXPECT_EQ(q.trophyRect->size(), (Vector2{100, 100}));
    q.Run(0.25);
    // InQuad at half time gives 0.25, so x is 640 + 140 = 780 and the width is 100 - 5 = 95.
    const float k = Evaluate(Ease::InQuad, 0.5f);
    EXPECT_NEAR(q.trophy->transform().position().x, 640 + 560 * k, 1e-3);
    EXPECT_NEAR(q.trophyRect->size().x, 100 - 20 * k, 1e-3);
    q.Run(0.25);
    EXPECT_EQ(q.trophy->transform().position(), (Vector3{1200, 680, 0}));
    EXPECT_EQ(q.trophyRect->size(), (Vector2{80, 80}));
    ASSERT_EQ(q.calls.size(), 2u);
    EXPECT_EQ(q.calls[1].first, "trophy done");
    EXPECT_NEAR(q.calls[1].second, 4.0, 1e-6);
}

TEST(Sequence, OneLongFramePlaysEveryStepToItsEndInOrder) {
    AnimFixture f;
    GameObject* o = f.Object("O");
    std::vector<std::string> order;
    Tweens::NewSequence()
        .SetDelay(1)
        .Append(Tweens::MoveLocalY(o, 100, 0.5f).OnComplete([&] { order.push_back("up"); }))
        .AppendCallback(
            [&] { order.push_back("at " + std::to_string(int(o->transform().localPosition.y))); })
        .Append(Tweens::MoveLocalY(o, 40, 0.5f).SetDelay(0.5f))  // starts from 100
        .OnComplete([&] { order.push_back("done"); });
    // Still inside the delay of 1 s, so no step has begun.
    f.rt.Frame(0.5);
    EXPECT_TRUE(order.empty());
    // This one frame covers the remaining 0.5 s of delay and the 1.5 s of steps. The time left
    // over from a step must pass to the next, and a step must write its end value before the next
    // begins: the callback reads 100 and the second move starts there.
    f.rt.Frame(10);
    EXPECT_EQ(order, (std::vector<std::string>{"up", "at 100", "done"}));
    EXPECT_EQ(o->transform().localPosition.y, 40);
}

TEST(Sequence, ZeroLengthStepChangesItsValueInItsTurnNotWhenMade) {
    AnimFixture f;
    GameObject* o = f.Object("O");
    // Outside a sequence a tween of zero duration and no delay writes its value when it is made;
    // as a step it has to wait until the interval is over.
    Tweens::NewSequence().AppendInterval(0.5f).Append(Tweens::MoveLocalY(o, 920, 0));
    EXPECT_EQ(o->transform().localPosition.y, 0);
    f.Run(0.5 - DT);
    EXPECT_EQ(o->transform().localPosition.y, 0);
    f.Frames(1);
    EXPECT_EQ(o->transform().localPosition.y, 920);
}

TEST(Sequence, DiesWithAnyTargetOrItsBoundObject) {
    AnimFixture f;
    GameObject* a = f.Object("A");
    GameObject* b = f.Object("B");
    GameObject* manager = f.Object("Manager");
    int calls = 0;
    Tweens::NewSequence()
        .Append(Tweens::MoveLocalY(a, 1, 0.5f))
        .Append(Tweens::MoveLocalY(b, 1, 0.5f))
        .AppendCallback([&] { ++calls; })
        .OnComplete([&] { ++calls; });
    // Callbacks alone have no target: bound to the behaviour's object they go with it.
    Tweens::NewSequence().AppendInterval(0.5f).AppendCallback([&] { ++calls; }).BindTo(manager);
    f.Run(0.25);
    // The first step is half done and b's own step has not begun, yet losing b ends the whole
    // sequence, including the part that moves a.
    GameObject::Destroy(b);
    GameObject::Destroy(manager);
    // Long enough to pass the planned ends of both sequences, at 1 s and 0.5 s, so a surviving
    // callback would be counted.
    f.Run(2);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(f.tweens.RunningCount(), 0u);
}

TEST(Sequence, KilledFromItsOwnCallbackStopsThere) {
    AnimFixture f;
    GameObject* o = f.Object("O");
    bool completed = false;
    Sequence s = Tweens::NewSequence();
    // The callback captures the handle s by reference, so s has to stay alive while the sequence
    // runs. The kill comes from within the step being played, and the move behind it must not
    // start.
    s.AppendCallback([&] { s.Kill(); }).Append(Tweens::MoveLocalY(o, 100, 0.5f)).OnComplete([&] {
        completed = true;
    });
    // A callback adds no length, which leaves the 0.5 s of the move.
    EXPECT_NEAR(s.Length(), 0.5f, 1e-6);
    f.Run(1);
    EXPECT_FALSE(completed);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(o->transform().localPosition.y, 0);
}

}  // namespace
}  // namespace pw
