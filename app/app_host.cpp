/*
 * Builds the services around one runtime, steps them a frame at a time and runs a script on the
 * result. Construction puts the backend, preferences and resources in the runtime's service slots,
 * makes input, UI, tweens and audio on that same runtime, and attaches the backend last. RunFrame
 * is the single step that drives them all from then on. RunScript needs the scenes registered
 * beforehand, since it looks up the first one before it makes a runner.
 */
#include "app_host.h"

#include <iostream>
#include <random>

#include "backends/headless/file_microphone.h"
#include "build_info.h"
#include "platform/backend.h"
#include "platform/res/content_pack.h"
#include "runner/ar_command.h"
#include "runner/audio_command.h"
#include "runner/ui_commands.h"

namespace pw {

AppHost::AppHost(Backend& backend, Config config)
    : _backend(backend),
      _runtime(std::move(config.runtime)),
      _prefs(std::move(config.prefsFile)),
      _resources(backend),
      _backendSlot(_runtime.Provide(&Services::backend, &backend)),
      _prefsSlot(_runtime.Provide(&Services::prefs, &_prefs)),
      _resourcesSlot(_runtime.Provide(&Services::resources, &_resources)),
      _input(_runtime),
      _ui(_runtime),
      _tweens(_runtime),
      _audio(_runtime, backend.audioClock()) {
    // With tracking on and no camera given, the tracker reads _simulated, which is declared ahead
    // of _tracker and so is destroyed after it.
    if (config.tracking == CardTracking::On)
        _tracker = std::make_unique<ImageTargetTracker>(
            _runtime, config.camera ? *config.camera : _simulated);
    _backend.Attach(_runtime, _audio);
}

AppHost::~AppHost() {
    _backend.Detach();
    _runtime.Clear();
}

void AppHost::RunFrame() {
    _backend.WaitForNextFrame();
    // A false return asks the runtime to quit, but the frame below still runs to its end; a loop
    // on quitRequested stops only afterwards.
    if (!_backend.PollEvents(_input.Next())) _runtime.Quit();
    _runtime.Frame(_backend.BeginFrame(_runtime.time().targetFrameRate));
    _backend.EndFrame();
}

void AppHost::RegisterScenes(const std::shared_ptr<ContentPack>& pack) {
    // The builders share the pack, which lives as long as the runtime keeps them.
    if (pack) ContentPack::RegisterScenes(pack, _runtime);
    if (!_runtime.HasScene("1_Loading"))
        _runtime.RegisterScene("1_Loading",
                               [] { return std::vector<std::unique_ptr<GameObject>>{}; });
}

Runtime::Config AppRuntimeConfig(std::optional<uint32_t> seed) {
    Runtime::Config c;
    c.version = PELLIWINK_VERSION;
    // An explicit seed of 0 is kept, because the test is on the optional and not on its value.
    c.seed = seed ? *seed : std::random_device{}();
    return c;
}

void RegisterMicCommand(ScriptRunner& runner, AppHost& host) {
    runner.AddCommand("mic", [&host](ScriptRunner&, const ScriptCommand& cmd) {
        if (cmd.args.size() != 1) return std::string("usage: mic FILE|none|refuse");
        auto mic = FileMicrophone::Named(host.runtime(), cmd.args[0].text);
        // Returning before FeedMicrophone means a source that cannot be used leaves the backend's
        // microphone as it was.
        if (!mic) return "mic " + mic.Error().Line();
        host.backend().FeedMicrophone(std::move(mic.Value()));
        return std::string();
    });
}

Result<> FeedMicrophoneOption(AppHost& host, const std::optional<std::string>& what) {
    if (!what) return {};
    auto mic = FileMicrophone::Named(host.runtime(), *what);
    if (!mic) return mic.Error();
    host.backend().FeedMicrophone(std::move(mic.Value()));
    return {};
}

int RunScript(AppHost& host, std::string_view firstScene, const std::string& script,
              const std::function<void(ScriptRunner&)>& setUp) {
    if (!host.runtime().HasScene(firstScene)) {
        std::cerr << "pelliwink: no scene named '" << firstScene << "' in the content pack\n";
        return 2;
    }
    ScriptRunner runner(host, std::cout);
    RegisterAudioCommand(runner);
    RegisterUiCommands(runner);
    RegisterArCommand(runner);
    RegisterMicCommand(runner, host);
    // A failure here returns 1 with setUp not called and no scene loaded.
    if (!runner.Prepare(script)) return 1;
    host.backend().onOpenUrl = [&runner](std::string_view url) {
        runner.Print("url " + std::string(url));
    };
    if (setUp) setUp(runner);
    host.runtime().LoadSceneNow(firstScene);
    return runner.Run();
}

}  // namespace pw
