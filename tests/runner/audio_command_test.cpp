/*
 * Runs the audio script command on a small two-object scene in a headless app and compares the
 * whole printed report with the expected text. The scene is registered as a builder function, the
 * script is parsed, and after that the scene is loaded and the script run.
 */
#include "runner/audio_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "headless_app.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/audio_system.h"

namespace pw {
namespace {

ClipRef Song() {
    auto clip = std::make_shared<AudioClip>();
    clip->name = "songs/alphabet song";
    // These 96000 samples give the two-second length that the expected time wraps around; another
    // count would change the printed time.
    clip->samples.assign(48000 * 2, 0.1f);
    return clip;
}

TEST(AudioCommand, PrintsEverySourceInCreationOrder) {
    AppOptions options;
    options.headless = true;
    options.content = std::filesystem::temp_directory_path();
    options.seed = 1;
    HeadlessApp app(options);
    AudioSystem audio(app.runtime());
    app.runtime().RegisterScene("Songs", [] {
        std::vector<std::unique_ptr<GameObject>> roots;
        auto stage = std::make_unique<GameObject>("Stage");
        auto* song = stage->AddComponent<AudioSource>();
        song->SetClip(Song());
        song->volume = 0.5f;
        song->loop = true;
        auto sfx = std::make_unique<GameObject>("Sfx");
        sfx->AddComponent<AudioSource>()->mute = true;
        stage->AddChild(std::move(sfx));
        roots.push_back(std::move(stage));
        return roots;
    });
    std::ostringstream out;
    ScriptRunner runner(app, out);
    RegisterAudioCommand(runner);
    // At 1/60 s a frame, 9 frames add 0.15 s: 1.9 + 0.15 = 2.05, which is 0.05 past the loop
    // point. The last line has a surplus word, so that command fails and the run returns 1.
    ASSERT_TRUE(runner.Prepare("call AudioSource.SetTime 1.9\nframes 9\naudio\naudio extra\n"));
    app.runtime().LoadSceneNow("Songs");
    EXPECT_EQ(runner.Run(), 1);
    // 1.9 s and 9 frames into a 2 s looping song: wrapped to 0.05 s.
    EXPECT_EQ(out.str(),
              "scene Songs\n"
              "audio /Stage clip=songs/alphabet song time=0.05 playing=1 mute=0 volume=0.5 loop=1\n"
              "audio /Stage/Sfx clip= time=0 playing=0 mute=1 volume=1 loop=0\n"
              "error line 4: usage: audio\n");
}

}  // namespace
}  // namespace pw
