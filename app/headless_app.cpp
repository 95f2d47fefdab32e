/*
 * Checks what the command line names, then starts the app with or without a window. RunApp goes
 * through the content folder, prefs file and script in that order and ends with status 2 at the
 * first that cannot be used; only then does it hand over to RunDesktopApp or build a HeadlessApp.
 * The desktop app takes its runtime settings, content pack, scenes and camera feed from the same
 * helpers, and RunScript drives either app through ScriptHost.
 */
#include "headless_app.h"

#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>

#include "app_types.h"
#include "backends/camera/camera_module.h"
#include "build_info.h"
#include "desktop_app.h"
#include "platform/core/type_registry.h"
#include "platform/res/content_pack.h"
#include "runner/ar_command.h"
#include "runner/audio_command.h"
#include "runner/ui_commands.h"

namespace pw {

std::filesystem::path ContentDir(const AppOptions& o) {
    return o.content.empty() ? DefaultContentDir() : o.content;
}

namespace {

std::filesystem::path PrefsFile(const AppOptions& o) {
    return o.prefs.empty() ? DefaultPrefsFile() : o.prefs;
}

}  // namespace

Runtime::Config RuntimeConfig(const AppOptions& o) {
    Runtime::Config c;
    c.version = PELLIWINK_VERSION;
    // The seed is optional rather than zero by default, so `--seed 0` is a real seed. Without one,
    // each run draws its own.
    c.seed = o.seed ? *o.seed : std::random_device{}();
    return c;
}

// As in DesktopApp, the header's declaration order decides the order of construction. By the time
// the body runs, _tracker already exists and has chosen between the feed and the simulated camera.
HeadlessApp::HeadlessApp(const AppOptions& options, std::unique_ptr<CameraFeed> feed)
    : _dt(options.dt),
      _runtime(RuntimeConfig(options)),
      _backend({ContentDir(options), PrefsFile(options).parent_path()}),
      _prefs(PrefsFile(options)),
      _input(_runtime),
      _ui(_runtime),
      _resources(_backend),
      _audio(_runtime, AudioClock::FrameTime),
      _tweens(_runtime),
      _feed(std::move(feed)) {
    _runtime.services().backend = &_backend;
    _runtime.services().prefs = &_prefs;
    _runtime.services().resources = &_resources;
    RegisterAppScenes(_runtime, PrepareContentPack(_backend, options.scene));
    if (_feed) _feed->Attach(_runtime, _tracker, _backend);
}

// There are three outcomes: a feed, a null feed that means go on without a camera, and an error
// that ends the program. When opening fails, `/dev/video0` gives a message and a null feed, while
// `clip.mp4` gives the error. Callers must therefore test both the result and the pointer inside
// it.
Result<std::unique_ptr<CameraFeed>> OpenCameraOption(const AppOptions& options, FeedPacing pacing) {
    if (!options.camera) return std::unique_ptr<CameraFeed>();
    const char* without =
        options.headless ? "; going on without it\n" : "; the virtual desk is shown instead\n";
    // A program installed without its camera module runs as on a machine with no
    // camera: the source itself is not at fault.
    std::string problem;
    const CameraModule* module = LoadCameraModule(problem);
    if (!module) {
        std::cerr << "pelliwink: --camera " << *options.camera << ": " << problem << without;
        return std::unique_ptr<CameraFeed>();
    }
    auto feed = module->open(*options.camera, pacing);
    if (feed) return std::move(feed.Value());
    // A webcam that is not there or is busy is an everyday case, not a bad argument.
    if (options.camera->rfind("/dev/", 0) == 0) {
        // Searching backwards from position 0 can match only at the start, so this branch takes
        // `/dev/video0` but not `clips/dev/a.png`.
        std::cerr << "pelliwink: " << feed.Error().Line() << without;
        return std::unique_ptr<CameraFeed>();
    }
    return feed.Error();
}

std::shared_ptr<ContentPack> PrepareContentPack(Backend& backend, std::string_view firstScene) {
    if (!ContentPack::IsContentPack(backend)) return nullptr;
    TypeRegistry types;
    RegisterAllTypes(types);
    // The registry is moved into the pack, so every type has to be registered before this line.
    // Prepare comes last because it needs the listing that Load makes.
    auto pack = std::make_shared<ContentPack>(backend, std::move(types));
    pack->Load();
    pack->Prepare(firstScene);
    return pack;
}

// The pack's scenes go in first, so its own 1_Loading wins and the empty one only fills a gap. The
// default scene name is therefore known even when there is no pack.
void RegisterAppScenes(Runtime& runtime, const std::shared_ptr<ContentPack>& pack) {
    // The builders share the pack, which lives as long as the runtime keeps them.
    if (pack) ContentPack::RegisterScenes(pack, runtime);
    // Until the pack provides it, the first scene is empty.
    if (!runtime.HasScene("1_Loading"))
        runtime.RegisterScene("1_Loading",
                              [] { return std::vector<std::unique_ptr<GameObject>>{}; });
}

int RunApp(const AppOptions& options) {
    std::error_code ec;
    const auto content = ContentDir(options);
    // With the error code passed in, a path that is missing or cannot be examined gives false
    // instead of throwing, and gets the message below.
    if (!std::filesystem::is_directory(content, ec)) {
        std::cerr << "pelliwink: no content pack at " << content.string() << "\n";
        return 2;
    }
    // This backend serves only for the check and is gone after the if statement. Its second path
    // is empty because no prefs are involved yet.
    if (HeadlessBackend probe({content, {}}); !ContentPack::IsContentPack(probe)) {
        std::cerr << "pelliwink: " << content.string()
                  << " is not a content pack (it has no pack.json)\n";
        return 2;
    }
    // The store never touches anything but a regular file; a path that names something
    // else is a bad argument rather than a file to move aside.
    // (The desktop window's default file is checked once the backend names its folder.)
    if (!options.prefs.empty() || options.headless) {
        if (auto file = PrefsStore::CheckFile(PrefsFile(options)); !file) {
            std::cerr << "pelliwink: " << file.Error().Line() << "\n";
            return 2;
        }
    }
    std::string script;
    if (options.script) {
        if (*options.script == "-") {
            // Standard input is read to its end before the app is built, so whoever pipes a script
            // in must close the pipe before the first frame can run. ParseOptions has already
            // refused `-` without --headless.
            script.assign(std::istreambuf_iterator<char>(std::cin), {});
        } else {
            std::ifstream in(*options.script, std::ios::binary);
            if (!in) {
                std::cerr << "pelliwink: cannot read script " << *options.script << "\n";
                return 2;
            }
            script.assign(std::istreambuf_iterator<char>(in), {});
        }
    }
    if (!options.headless) return RunDesktopApp(options, script);

    auto feed = OpenCameraOption(options, FeedPacing::Stepped);
    if (!feed) {
        std::cerr << "pelliwink: --camera " << feed.Error().Line() << "\n";
        return 2;
    }
    // The feed may be null here. Without --script the script is an empty string and still goes
    // through the runner.
    HeadlessApp app(options, std::move(feed.Value()));
    return RunScript(app, options, script, [&](ScriptRunner& runner) {
        app.backend().onOpenUrl = [&runner](std::string_view url) {
            runner.Print("url " + std::string(url));
        };
    });
}

// Returns 2 for an unknown scene, 1 when the runner does not accept the script, and otherwise what
// the run itself returns.
int RunScript(ScriptHost& host, const AppOptions& options, const std::string& script,
              const std::function<void(ScriptRunner&)>& setUp) {
    if (!host.runtime().HasScene(options.scene)) {
        std::cerr << "pelliwink: no scene named '" << options.scene << "' in the content pack\n";
        return 2;
    }
    ScriptRunner runner(host, std::cout);
    RegisterAudioCommand(runner);
    RegisterUiCommands(runner);
    RegisterArCommand(runner);
    // Prepare comes before the scene is loaded, so a script it refuses ends the program with no
    // scene started.
    if (!runner.Prepare(script)) return 1;
    if (setUp) setUp(runner);
    // The listeners from setUp are in place by now, so a link opened while the first scene loads
    // is reported too.
    host.runtime().LoadSceneNow(options.scene);
    return runner.Run();
}

}  // namespace pw
