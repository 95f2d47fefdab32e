// The web page's program: the window's host (DesktopApp, the SDL backend on the page's
// canvas), with the browser's animation frames in place of the window's own loop.
//
// The page (web/pelliwink-page.js) turns its URL parameters into arguments: the
// command line's, plus --seed and --dt, which the headless runner alone takes on the
// desktop. With --script, the script runs frame after frame of the fixed frame time,
// printing what the headless runner prints (the page logs each line), then the line
// "end of script". Preferences live in /data, which the page keeps in IndexedDB: after
// a frame that changed the file, the page is asked to store it.
#include <emscripten.h>

#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "app_host.h"
#include "desktop_app.h"
#include "options.h"
#include "platform/prefs/prefs_store.h"
#include "shared/course.h"
#include "shared/global_const.h"

namespace {

// The file as it was last handed to IndexedDB.
std::string ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Page {
    std::unique_ptr<pw::DesktopApp> app;
    std::filesystem::path prefsFile;
    std::string storedPrefs;
    long frames = 0;

    void StorePrefsIfChanged() {
        std::string now = ReadWhole(prefsFile);
        if (now == storedPrefs) return;
        storedPrefs = std::move(now);
        EM_ASM(Module.storePrefs && Module.storePrefs());
    }
};

Page* thePage = nullptr;

void PageFrame(void* arg) {
    auto* page = static_cast<Page*>(arg);
    page->app->RunFrame();
    if (page->frames++ == 0) EM_ASM(Module.onFirstFrame && Module.onFirstFrame());
    page->StorePrefsIfChanged();
    if (page->app->runtime().quitRequested()) {
        emscripten_cancel_main_loop();
        EM_ASM(Module.onAppQuit && Module.onAppQuit());
    }
}

// A scene load waits until the page has the scene's files (web/pelliwink-page.js shows
// their progress meanwhile). A lesson's own files come with the scene the course opens
// for it, so the stored unit and lesson (and the lesson's story template) go along when
// that is the scene asked for.
bool SceneFilesReady(const std::string& scene) {
    const int unit = thePage->app->prefs().GetInt(pw::GlobalConst::UNIT_NUMBER);
    const int lesson = thePage->app->prefs().GetInt(pw::GlobalConst::LESSON_NUMBER);
    const pw::CourseLesson* row = pw::Course::Find(unit, lesson);
    const bool forLesson = row && row->scene == scene;
    const std::string story = forLesson ? std::string(row->story) : std::string();
    return EM_ASM_INT(
               {
                   return Module.sceneReady
                              ? Module.sceneReady(UTF8ToString($0), $1, $2, UTF8ToString($3))
                              : 1;
               },
               scene.c_str(), forLesson ? unit : 0, forLesson ? lesson : 0, story.c_str()) != 0;
}

}  // namespace

// For measuring the page (tests/web/load_bench.js): opens a scene as its button would;
// with unit above 0, the lesson (unit, lesson), in the scene the course opens for it
// when `scene` is empty.
extern "C" EMSCRIPTEN_KEEPALIVE void pw_open_scene(const char* scene, int unit, int lesson) {
    if (!thePage || !thePage->app) return;
    std::string name = scene;
    if (unit > 0) {
        thePage->app->prefs().SetInt(pw::GlobalConst::UNIT_NUMBER, unit);
        thePage->app->prefs().SetInt(pw::GlobalConst::LESSON_NUMBER, lesson);
        const pw::CourseLesson* row = pw::Course::Find(unit, lesson);
        if (name.empty() && row) name = row->scene;
    }
    thePage->app->runtime().LoadScene(name);
}

int main(int argc, char** argv) {
    // The headless runner's options are taken too (seed, frame time): parsed as a headless
    // command line, then run in the window.
    std::vector<std::string> args{"--headless"};
    args.insert(args.end(), argv + 1, argv + argc);
    auto parsed = pw::ParseOptions(args);
    if (auto* error = std::get_if<std::string>(&parsed)) {
        std::cerr << "pelliwink: " << *error << "\n";
        return 2;
    }
    pw::AppOptions options = std::get<pw::AppOptions>(parsed);
    options.headless = false;
    std::string script;
    if (options.script) {
        std::ifstream in(*options.script, std::ios::binary);
        if (!in) {
            std::cerr << "pelliwink: cannot read script " << *options.script << "\n";
            return 2;
        }
        script.assign(std::istreambuf_iterator<char>(in), {});
    }
    const bool scripted = options.script.has_value();
    auto opened = pw::DesktopApp::Open(
        options, scripted ? pw::LinkHandling::ReportOnly : pw::LinkHandling::Open,
        scripted ? pw::FrameTiming::Fixed : pw::FrameTiming::Clock);
    if (!opened) {
        std::cerr << "pelliwink: " << opened.Error().Line() << "\n";
        return 2;
    }
    static Page page;
    page.app = std::move(opened.Value());
    page.prefsFile = page.app->prefs().file();
    page.storedPrefs = ReadWhole(page.prefsFile);
    pw::DesktopApp& app = *page.app;
    if (scripted) {
        // The whole script runs now, inside this call: the page shows its last frame.
        const int status = pw::RunScript(
            app.host(), options.scene, script,
            [&](pw::ScriptRunner& runner) { pw::RegisterScreenshotCommand(runner, app); });
        std::cout << std::flush;
        page.StorePrefsIfChanged();
        std::cout << "end of script" << std::endl;
        const std::string ended =
            "Module.onScriptEnd && Module.onScriptEnd(" + std::to_string(status) + ")";
        emscripten_run_script(ended.c_str());
        return status;
    }
    if (!app.runtime().HasScene(options.scene)) {
        std::cerr << "pelliwink: no scene named '" << options.scene << "' in the content pack\n";
        return 2;
    }
    app.runtime().log().AddSink(pw::LogToStderr);
    app.runtime().LoadSceneNow(options.scene);
    app.runtime().SetSceneLoadGate(SceneFilesReady);
    static pw::Subscription told =
        app.runtime().AddSceneLoadedListener([](const std::string& scene) {
            EM_ASM({ Module.onSceneLoaded&& Module.onSceneLoaded(UTF8ToString($0)); },
                   scene.c_str());
        });
    thePage = &page;
    // 0: the browser's own rate (its animation frames); the app's rate paces nothing here.
    emscripten_set_main_loop_arg(PageFrame, &page, 0, false);
    return 0;
}
