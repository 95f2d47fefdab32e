/*
 * Checks the audio service's volumes, mutes, effects and music by driving it on a test stage. Most
 * tests put one service on the stage, step frames so that it sets itself up, then call it and look
 * at its audio sources, at the static AudioManager values and at the stage's preferences and log.
 * Preferences that a test wants read at start-up are written before the service is added. The last
 * test brings the service in through registered scenes instead, because it is about which copy
 * lives on.
 */
#include "shared/audio_manager.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <limits>

#include "platform/audio/audio_source.h"
#include "shared/global_const.h"
#include "shared_stage.h"
#include "support/problem.h"

namespace pw {
namespace {

using test::SharedStage;
using test::Silence;

// The service as the start-up scene carries it: a music source and a pool, all on the
// service's own object.
AudioManager* AddService(SharedStage& s, int poolSize, std::string name = "Audio") {
    // The stage takes ownership at AddRoot. Moving the unique_ptr does not move the object, so the
    // raw pointers to its components, including the returned one, stay usable while the object
    // lives.
    auto object = std::make_unique<GameObject>(std::move(name));
    auto* music = object->AddComponent<AudioSource>();
    music->playOnAwake = false;
    // The order matters: tests take index 0 as the first source the service tries and index 1 as
    // the next.
    std::vector<AudioSource*> pool;
    for (int i = 0; i < poolSize; ++i) {
        auto* source = object->AddComponent<AudioSource>();
        source->loop = true;         // the service must switch these off
        source->playOnAwake = true;  // (with no clip, nothing plays by itself)
        pool.push_back(source);
    }
    auto* service = object->AddComponent<AudioManager>();
    service->audioSourceMusic = music;
    service->audioSourceSounds = pool;
    // The lengths differ on purpose: a click ends within a few frames while a correct or wrong
    // sound is still running.
    service->clipClick = Silence(0.2, "sounds/click");
    service->clipCorrect = Silence(1.0, "sounds/correct");
    service->clipWrong = Silence(1.0, "sounds/wrong");
    s.rt.AddRoot(std::move(object));
    return service;
}

// The stage starts with an empty preference store, so each value read here is the one used for a
// missing key.
TEST(AudioManager, FirstRunReadsHalfVolumesUnmutedAndSetsUpItsSources) {
    SharedStage s;
    AudioManager* service = AddService(s, 2);
    s.Frames(1);
    EXPECT_EQ(AudioManager::Instance, service);
    EXPECT_EQ(AudioManager::MusicVolume(), 0.5f);
    EXPECT_EQ(AudioManager::SoundVolume(), 0.5f);
    EXPECT_FALSE(AudioManager::IsMute());
    EXPECT_EQ(PlayerPrefs::GetInt(GlobalConst::TROPHY_COUNT), 0);

    EXPECT_EQ(service->audioSourceMusic->volume, 0.5f);
    EXPECT_FALSE(service->audioSourceMusic->mute);
    EXPECT_TRUE(service->audioSourceMusic->loop);
    for (AudioSource* source : service->audioSourceSounds) {
        EXPECT_EQ(source->volume, 0.5f);
        EXPECT_FALSE(source->mute);
        EXPECT_FALSE(source->loop);
        EXPECT_FALSE(source->playOnAwake);
    }
    // Reading the defaults writes nothing.
    EXPECT_TRUE(s.prefs.entries().empty());
}

TEST(AudioManager, OnlyTheMusicMuteIsStoredAcrossARestart) {
    // The process id keeps test processes running at the same time off each other's file; the
    // remove below clears one left behind under a reused id.
    const auto file = std::filesystem::temp_directory_path() /
                      ("pw_audio_manager_" + std::to_string(::getpid()) + ".prefs");
    std::filesystem::remove(file);
    {
        // The inner block destroys this stage before the next one opens the same file, which is
        // how the test plays a restart.
        SharedStage s(file);
        s.prefs.SetFloat(GlobalConst::MUSIC_VOL, 0.25f);
        AudioManager* service = AddService(s, 2);
        s.Frames(1);
        EXPECT_EQ(service->audioSourceMusic->volume, 0.25f);
        service->SetMusicMute(true);
        service->SetSoundMute(true);
        service->SetSoundVol(0.9f);
        // This changes the running value to 0.7 but not the stored one: after the restart the
        // music is back at the 0.25 written above.
        service->SetMusicVol(0.7f);
        EXPECT_TRUE(service->audioSourceMusic->mute);
        EXPECT_TRUE(service->audioSourceSounds[1]->mute);
        EXPECT_EQ(service->audioSourceSounds[0]->volume, 0.9f);
        EXPECT_EQ(AudioManager::SoundVolume(), 0.5f);  // the pool changed, the value did not
        EXPECT_EQ(AudioManager::MusicVolume(), 0.7f);
    }
    {
        SharedStage s(file);
        AudioManager* service = AddService(s, 2);
        s.Frames(1);
        EXPECT_TRUE(AudioManager::IsMute());
        EXPECT_TRUE(service->audioSourceMusic->mute);
        EXPECT_EQ(service->audioSourceMusic->volume, 0.25f);
        // Muted and set to 0.9 in the first run, yet back to unmuted and 0.5, since neither change
        // left a key in the file.
        EXPECT_FALSE(service->audioSourceSounds[0]->mute);
        EXPECT_EQ(service->audioSourceSounds[0]->volume, 0.5f);
        EXPECT_EQ(s.prefs.GetInt(GlobalConst::MUSIC_MUTE), 1);
        EXPECT_FALSE(s.prefs.HasKey(GlobalConst::SOUND_MUTE));
        EXPECT_FALSE(s.prefs.HasKey(GlobalConst::SOUND_VOL));
        service->SetMusicMute(false);
        // The fallback of 7 tells a stored 0 from a missing key: unmuting has to write 0, not just
        // remove the entry.
        EXPECT_EQ(s.prefs.GetInt(GlobalConst::MUSIC_MUTE, 7), 0);
    }
    std::filesystem::remove(file);
}

// The service's own setter never stores this key, as the restart test shows, but a value already
// in the store is still obeyed.
TEST(AudioManager, StoredSoundMuteIsReadOnCreation) {
    SharedStage s;
    s.prefs.SetInt(GlobalConst::SOUND_MUTE, 1);
    s.prefs.SetInt(GlobalConst::MUSIC_MUTE, 2);  // only 1 means muted
    AudioManager* service = AddService(s, 1);
    s.Frames(1);
    EXPECT_TRUE(service->audioSourceSounds[0]->mute);
    // IsMute answers for the music alone: the sound mute is on here and it is still false.
    EXPECT_FALSE(AudioManager::IsMute());
}

TEST(AudioManager, HostileStoredVolumesReachNoSourceOutsideZeroToOne) {
    constexpr float INF = std::numeric_limits<float>::infinity();
    // Each pair is the stored value and the volume expected from it. Values outside the range go
    // to the nearer end, so -1 gives 0 and 1e38 gives 1. NaN has no nearer end and gives the
    // default of 0.5.
    const std::vector<std::pair<float, float>> cases = {
        {std::numeric_limits<float>::quiet_NaN(), 0.5f},
        {INF, 1},
        {-INF, 0},
        {1e38f, 1},
        {-1, 0},
        {0, 0},
        {0.25f, 0.25f},
    };
    for (const auto& [stored, heard] : cases) {
        SharedStage s;
        s.prefs.SetFloat(GlobalConst::MUSIC_VOL, stored);
        s.prefs.SetFloat(GlobalConst::SOUND_VOL, stored);
        AudioManager* service = AddService(s, 1);
        s.Frames(1);
        EXPECT_EQ(AudioManager::MusicVolume(), heard) << stored;
        EXPECT_EQ(AudioManager::SoundVolume(), heard) << stored;
        EXPECT_EQ(service->audioSourceMusic->volume, heard) << stored;
        EXPECT_EQ(service->audioSourceSounds[0]->volume, heard) << stored;
        // Instance is static and outlasts a single pass, so the service is destroyed, and a frame
        // run, before the next pass adds its own.
        GameObject::Destroy(service->gameObject());
        s.Frames(1);
    }
}

TEST(AudioManager, EffectsTakeTheFirstFreeSourceAndNeverCutOneShort) {
    SharedStage s;
    AudioManager* service = AddService(s, 2);
    s.Frames(1);
    AudioSource* first = service->audioSourceSounds[0];
    AudioSource* second = service->audioSourceSounds[1];

    service->PlayBtnClick();
    EXPECT_TRUE(first->isPlaying());
    // Moves the click off time 0, so that a restart by the next effect would show in the time
    // check below.
    s.Frames(3);
    service->PlayCorrect();
    EXPECT_EQ(first->clip()->name, "sounds/click");
    EXPECT_GT(first->time(), 0);
    EXPECT_EQ(second->clip()->name, "sounds/correct");
    EXPECT_TRUE(second->isPlaying());

    // Both busy: the request is dropped, nothing is cut short, the caller goes on.
    const double before = first->time();
    service->PlayWrong();
    EXPECT_EQ(first->clip()->name, "sounds/click");
    EXPECT_EQ(first->time(), before);
    EXPECT_EQ(second->clip()->name, "sounds/correct");
    // The dropped request leaves exactly one log line, and it names the clip that was not played.
    ASSERT_EQ(s.log.size(), 1u);
    EXPECT_NE(s.log[0].find("sounds/wrong"), std::string::npos);

    // The click (0.2 s) ends first and frees the first source again.
    s.Frames(12);
    EXPECT_FALSE(first->isPlaying());
    service->PlaySound(Silence(0.5, "pictionary/Cat"));
    EXPECT_EQ(first->clip()->name, "pictionary/Cat");
    EXPECT_TRUE(first->isPlaying());
}

TEST(AudioManager, PlayingNoClipSilencesTheFirstFreeSource) {
    SharedStage s;
    AudioManager* service = AddService(s, 2);
    s.Frames(1);
    AudioSource* first = service->audioSourceSounds[0];
    AudioSource* second = service->audioSourceSounds[1];
    service->PlayBtnClick();
    s.Frames(30);  // the click has ended; the source still holds it
    service->PlayCorrect();
    ASSERT_EQ(first->clip()->name, "sounds/correct");
    // Gives the idle source a clip by hand; without it the null check below would hold even if the
    // call did nothing.
    second->SetClip(Silence(0.2, "sounds/click"));

    // An empty clip goes through the same search as a real one: the first source is busy, so the
    // second loses its clip. A source was free, so nothing is logged.
    service->PlaySound({});
    EXPECT_EQ(first->clip()->name, "sounds/correct");  // playing: left alone
    EXPECT_EQ(second->clip(), nullptr);
    EXPECT_FALSE(second->isPlaying());
    EXPECT_TRUE(s.log.empty());
}

// Content controls call the service by name with at most one plain argument.
TEST(AudioManager, ContentControlsReachEveryOperationWithAPlainArgument) {
    SharedStage s;
    AudioManager* service = AddService(s, 1);
    s.Frames(1);
    // The pool has one source, so the click keeps it busy and the two effects after it are
    // dropped. That must not count as a failed call, hence the empty problem text for every entry.
    const std::vector<std::pair<std::string, OperationArg>> calls = {
        {"SetMusicVol", 0.3f},  {"SetSoundVol", 0.4f}, {"SetMusicMute", true},
        {"SetSoundMute", true}, {"IsMusicMute", {}},   {"IsMusicPlaying", {}},
        {"PlayBtnClick", {}},   {"PlayCorrect", {}},   {"PlayWrong", {}},
    };
    for (const auto& [name, arg] : calls) {
        auto op = FindOperation(*service, name);
        ASSERT_TRUE(op) << name;
        EXPECT_EQ(test::ProblemOf(op->call(arg)), "") << name;
    }
    EXPECT_EQ(test::ProblemOf(FindOperation(*service, "IsMusicMute")->call(int32_t{1})),
              "takes no argument");
    // These two show that the arguments arrived, not merely that the calls were accepted.
    EXPECT_TRUE(service->audioSourceMusic->mute);
    EXPECT_EQ(service->audioSourceSounds[0]->volume, 0.4f);
}

TEST(AudioManager, MusicRestartsOnPlayAndMutedMusicKeepsPlaying) {
    SharedStage s;
    AudioManager* service = AddService(s, 1);
    s.Frames(1);
    // Longer than the frames run between restarts, so the looping music cannot wrap round and
    // upset the time checks.
    auto song = Silence(3.0, "music/background");
    service->PlayMusic(song);
    s.Frames(30);
    EXPECT_GT(service->audioSourceMusic->time(), 0.4);
    // Asking for the clip that is already playing starts it again from 0 instead of letting it run
    // on.
    service->PlayMusic(song);
    EXPECT_EQ(service->audioSourceMusic->time(), 0);

    service->SetMusicMute(true);
    s.Frames(30);
    EXPECT_TRUE(service->IsMusicPlaying());
    EXPECT_TRUE(service->IsMusicMute());
    const double position = service->audioSourceMusic->time();
    EXPECT_GT(position, 0.4);
    service->SetMusicMute(false);
    // No frame has passed since the position was taken, so exact equality is right: unmuting
    // neither restarts nor seeks.
    EXPECT_EQ(service->audioSourceMusic->time(), position);

    const auto* clipBefore = service->audioSourceMusic->clip().get();
    service->PlayLearnAndPlay(Silence(1.0, "learn_and_play/This is a cat"));
    EXPECT_EQ(service->audioSourceMusic->clip().get(), clipBefore);
    EXPECT_FALSE(service->audioSourceSounds[0]->isPlaying());
}

TEST(AudioManager, OneInstanceSurvivesSceneLoadsAndASecondCopyRemovesItself) {
    SharedStage s;
    s.rt.RegisterScene("1_Loading", [] {
        std::vector<std::unique_ptr<GameObject>> roots;
        auto object = std::make_unique<GameObject>("Audio");
        // This service has no sources or clips assigned; the test needs only its lifetime.
        object->AddComponent<AudioManager>();
        roots.push_back(std::move(object));
        return roots;
    });
    s.rt.RegisterScene("2_MainMenu", [] { return std::vector<std::unique_ptr<GameObject>>{}; });
    // Loads at once, so Instance is checked with no frame in between; the LoadScene calls below
    // are followed by frames before anything is checked.
    s.rt.LoadSceneNow("1_Loading");
    AudioManager* first = AudioManager::Instance;
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->gameObject()->survivesSceneLoad());

    s.rt.LoadScene("2_MainMenu");
    s.Frames(1);
    EXPECT_EQ(AudioManager::Instance, first);

    // Entering the start-up scene again brings a second copy, which goes at once.
    s.rt.LoadScene("1_Loading");
    s.Frames(2);
    EXPECT_EQ(AudioManager::Instance, first);
    // The whole second object has to go, not only its component, or two roots would remain.
    EXPECT_EQ(s.rt.Roots().size(), 1u);
    EXPECT_EQ(s.rt.Roots()[0], first->gameObject());
}

}  // namespace
}  // namespace pw
