// Fuzzes the dialogue scripts: the input is a dialogue's text (its first byte picks the
// stored lesson, 3 to 7, so each dialogue's bubble rules and the fallback rule read it),
// played by the real dialogue scene from content/scenes/ in a small pack held in
// memory, with a tap every frame until the script has been typed to its end or the
// scene has left. Whatever the text, this must neither crash nor leak.
//
// The pack, the runtime and its systems are built once per process; each input loads
// the scene afresh (so no state of the last input is left) and hands its manager the
// input as the text of every lesson, with three voices and three pictures, so lines
// with and without a voice or a picture both occur. A frame is half a second, the
// pause before each line, so a line takes a frame plus one a character.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app_host.h"
#include "app_types.h"
#include "listen_practise/dialogue_manager.h"
#include "listen_practise/lesson_data.h"
#include "memory_pack.h"
#include "platform/res/content_pack.h"
#include "shared/global_const.h"
#include "shared/scenes.h"

namespace pw {
namespace {

// The dialogue scene of the source tree, typing a character a frame.
std::string DialogueScene() {
    std::ifstream in(PELLIWINK_SOURCE_DIR "/content/scenes/Dialogue.json");
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json scene = nlohmann::json::parse(text.str());
    for (auto& object : scene["objects"])
        for (auto& component : object["components"])
            if (component["type"] == "DialogueManager") component["fields"]["typeDelay"] = 0;
    return scene.dump();
}

constexpr double FRAME = 0.5;
constexpr int VOICES = 3;

std::shared_ptr<const LessonData> MakeLessons(std::string text) {
    auto script = std::make_shared<TextAsset>();
    script->name = "fuzz/dialogue";
    script->text = std::move(text);
    auto voice = std::make_shared<AudioClip>();
    voice->name = "fuzz/voice";
    voice->samples.assign(static_cast<std::size_t>(voice->sampleRate * FRAME), 0.0f);
    auto picture = std::make_shared<Picture>();
    picture->name = "fuzz/picture";
    picture->width = picture->height = 64;
    Lesson lesson;
    lesson.name = "Fuzz";
    lesson.textAsset = std::move(script);
    lesson.audioClips.assign(VOICES, voice);
    lesson.sprites.assign(VOICES, picture);
    auto data = std::make_shared<LessonData>();
    data->lessons.assign(5, lesson);
    return data;
}

struct World {
    MemoryBackend backend;
    AppHost host{backend, {}};
    Runtime& runtime = host.runtime();
    PrefsStore& prefs = host.prefs();
    Input& input = host.input();

    World() {
        backend.files["pack.json"] = "{}";
        backend.files["scenes/Dialogue.json"] = DialogueScene();
        backend.files["scenes/" + std::string(Scenes::LISTEN_PRACTISE) + ".json"] =
            R"({"objects": []})";
        backend.files["data/LessonData.json"] =
            R"({"type": "LessonData", "fields": {"lessons": []}})";
        // The scene plays without a fault whatever the text: an error is a finding.
        runtime.SetErrorHandler([](std::string_view error) {
            std::fprintf(stderr, "runtime error: %.*s\n", static_cast<int>(error.size()),
                         error.data());
            __builtin_trap();
        });
        TypeRegistry types;
        RegisterAllTypes(types);
        auto pack = std::make_shared<ContentPack>(backend, std::move(types));
        pack->SetProblemSink({});
        pack->Load();
        host.RegisterScenes(pack);
    }
};

}  // namespace
}  // namespace pw

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace pw;
    if (size == 0) return 0;
    static World world;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    world.prefs.SetInt(GlobalConst::LESSON_NUMBER, 3 + data[0] % 5);
    world.runtime.LoadSceneNow("Dialogue");
    auto* manager = world.runtime.FindBehaviour<DialogueManager>();
    if (!manager) __builtin_trap();
    // Read in the manager's first frame.
    manager->lessonData = MakeLessons(text);
    // A frame a character, four a line (the picture changes of lesson 4) and the fade out
    // bound the time to the end.
    const std::size_t lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n'));
    const std::size_t frames = 8 + text.size() + 4 * lines;
    for (std::size_t frame = 0; frame < frames && world.runtime.sceneName() == "Dialogue";
         ++frame) {
        world.input.Next().keysDown.insert(Key::Space);
        world.runtime.Frame(FRAME);
    }
    return 0;
}
