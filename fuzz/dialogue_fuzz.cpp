// Fuzzes the dialogue scripts: the input is a dialogue's text (its first byte picks
// which of the five lessons' bubble rules read it), played in the real dialogue scene
// from content/scenes/, in a small pack held in memory, with a tap every few frames
// until the script has been typed to its end. Whatever the text, this must neither
// crash nor leak.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app_types.h"
#include "platform/anim/tween_system.h"
#include "platform/audio/audio_system.h"
#include "platform/backend.h"
#include "platform/core/runtime.h"
#include "platform/input/input.h"
#include "platform/prefs/prefs_store.h"
#include "platform/res/content_pack.h"
#include "platform/res/resources.h"
#include "platform/ui/ui_system.h"

namespace pw {
namespace {

class MemoryBackend final : public Backend {
  public:
    std::map<std::string, std::string, std::less<>> files;

    std::optional<std::string> ReadPackFile(std::string_view path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    std::vector<std::string> ListPackFolder(std::string_view folder) override {
        std::vector<std::string> names;
        const std::string prefix = std::string(folder) + "/";
        for (const auto& [path, bytes] : files)
            if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos)
                names.push_back(path.substr(prefix.size()));
        return names;
    }
    std::filesystem::path DataDirectory() override { return "/nonexistent"; }
    void OpenUrl(std::string_view) override {}
};

// The dialogue scene of the source tree, typing at once.
std::string DialogueScene(int lesson) {
    static const nlohmann::json scene = [] {
        std::ifstream in(PELLIWINK_SOURCE_DIR "/content/scenes/Dialogue.json");
        std::stringstream text;
        text << in.rdbuf();
        return nlohmann::json::parse(text.str());
    }();
    nlohmann::json copy = scene;
    for (auto& object : copy["objects"])
        for (auto& component : object["components"])
            if (component["type"] == "DialogueManager") {
                component["fields"]["curLesson"] = lesson;
                component["fields"]["typeDelay"] = 0;
            }
    return copy.dump();
}

const std::string LESSONS = [] {
    nlohmann::json lesson = {{"name", "Fuzz"},
                             {"textAsset", "fuzz/dialogue"},
                             {"audioClips", nlohmann::json::array()},
                             {"sprites", nlohmann::json::array()}};
    return nlohmann::json{{"type", "LessonData"},
                          {"fields", {{"lessons", {lesson, lesson, lesson, lesson, lesson}}}}}
        .dump();
}();

}  // namespace
}  // namespace pw

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace pw;
    if (size == 0) return 0;
    MemoryBackend backend;
    backend.files["pack.json"] = "{}";
    backend.files["scenes/Dialogue.json"] = DialogueScene(data[0] % 5);
    backend.files["data/LessonData.json"] = LESSONS;
    backend.files["fuzz/dialogue.txt"].assign(reinterpret_cast<const char*>(data + 1), size - 1);

    Runtime runtime;
    PrefsStore prefs({});
    Resources resources(backend);
    runtime.services().backend = &backend;
    runtime.services().prefs = &prefs;
    runtime.services().resources = &resources;
    runtime.SetErrorHandler([](std::string_view) {});
    Input input(runtime);
    UiSystem ui(runtime);
    TweenSystem tweens(runtime);
    AudioSystem audio(runtime);
    {
        TypeRegistry types;
        RegisterAllTypes(types);
        auto pack = std::make_shared<ContentPack>(backend, std::move(types));
        pack->SetProblemSink({});
        pack->Load();
        ContentPack::RegisterScenes(pack, runtime);
        runtime.LoadSceneNow("Dialogue");
        // A tap every 0.3 s of a 0.1 s frame; the text's length bounds how long typing takes.
        const int frames = 40 + static_cast<int>(std::min<std::size_t>(size, 4000) / 10);
        for (int frame = 0; frame < frames; ++frame) {
            if (frame % 3 == 0) input.Next().keysDown.insert(Key::Space);
            runtime.Frame(0.1);
        }
    }
    runtime.Clear();
    return 0;
}
