// Building a scene from the content pack, which happens on every scene change and must
// stay well inside one frame (goal: the pack's largest scene in under 5 ms).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "app_types.h"
#include "backends/headless/headless_backend.h"
#include "build_info.h"
#include "platform/core/runtime.h"
#include "platform/core/type_registry.h"
#include "platform/res/content_pack.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

const std::string PNG(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x03\x08\x06\x00\x00\x00\xb9\xea\xde\x81\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63"
    "\x60\xc0\x09\x00\x00\x1b\x00\x01\xca\x3c\x4a\x0d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42"
    "\x60\x82",
    68);

// A menu-like scene of about 300 objects: 30 panels of 9 elements, each with a rect
// transform and an image, every other one a label, every third a button wired to its
// panel's audio source; forty different pictures.
fs::path WriteGeneratedPack() {
    const fs::path dir = fs::temp_directory_path() / "pw-content-bench";
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    fs::create_directories(dir / "pictures");
    std::ofstream(dir / "pack.json") << "{}";
    for (int i = 0; i < 40; ++i)
        std::ofstream(dir / "pictures" / ("p" + std::to_string(i) + ".png"), std::ios::binary)
            << PNG;
    std::string scene = R"({"objects": [{"name": "Canvas", "components": [{"type": "Canvas"}],
        "children": [)";
    int picture = 0;
    for (int p = 0; p < 30; ++p) {
        if (p) scene += ",";
        scene += R"({"name": "Panel)" + std::to_string(p) +
                 R"(", "components": [{"type": "RectTransform"}, {"type": "Image", "fields":
                 {"sprite": "pictures/p0"}}, {"type": "AudioSource"}], "children": [)";
        for (int e = 0; e < 9; ++e) {
            if (e) scene += ",";
            scene += R"({"name": "E)" + std::to_string(e) +
                     R"(", "components": [{"type": "RectTransform", "fields": {
                     "anchoredPosition": [10, 20], "sizeDelta": [100, 40]}}, {"type": "Image",
                     "fields": {"sprite": "pictures/p)" +
                     std::to_string(picture++ % 40) + R"(", "color": [1, 1, 1, 0.5]}})";
            if (e % 2 == 0)
                scene += R"(, {"type": "Label", "fields": {"text": "Word )" + std::to_string(e) +
                         R"(", "color": [0, 0, 0, 1]}})";
            if (e % 3 == 0)
                scene +=
                    R"(, {"type": "Button", "fields": {"onClick": [{"target": "/Canvas/Panel)" +
                    std::to_string(p) + R"(", "component": "AudioSource", "operation": "Play"}]}})";
            scene += "]}";
        }
        scene += "]}";
    }
    scene += "]}]}";
    std::ofstream(dir / "scenes" / "Generated.json") << scene;
    return dir;
}

void BuildScene(benchmark::State& state, const fs::path& packDir, const std::string& scene) {
    HeadlessBackend backend({packDir, fs::temp_directory_path()});
    TypeRegistry types;
    RegisterAllTypes(types);
    ContentPack pack(backend, std::move(types));
    pack.SetProblemSink({});
    pack.Load();
    Runtime rt;
    std::size_t objects = 0;
    for (auto _ : state) {
        auto roots = pack.BuildScene(scene);
        benchmark::DoNotOptimize(roots.data());
        objects = 0;
        auto count = [&](auto& self, const GameObject& o) -> void {
            ++objects;
            for (const auto& c : o.children())
                self(self, *c);
        };
        state.PauseTiming();
        for (const auto& r : roots)
            count(count, *r);
        roots.clear();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.counters["problems"] = static_cast<double>(pack.problems().size());
}

void BM_BuildGeneratedScene(benchmark::State& state) {
    static const fs::path dir = WriteGeneratedPack();
    BuildScene(state, dir, "Generated");
}
BENCHMARK(BM_BuildGeneratedScene)->Unit(benchmark::kMillisecond);

// The largest scene file of the pack built with the program, once it has scenes.
void BM_BuildLargestPackScene(benchmark::State& state) {
    const fs::path dir = PELLIWINK_DEFAULT_CONTENT_DIR;
    std::error_code ec;
    std::string largest;
    std::uintmax_t size = 0;
    for (const auto& entry : fs::directory_iterator(dir / "scenes", ec))
        if (entry.path().extension() == ".json" && entry.file_size() > size) {
            size = entry.file_size();
            largest = entry.path().stem().string();
        }
    if (largest.empty()) {
        state.SkipWithError("the built pack has no scenes yet");
        return;
    }
    state.SetLabel(largest);
    BuildScene(state, dir, largest);
}
BENCHMARK(BM_BuildLargestPackScene)->Unit(benchmark::kMillisecond);

// The picture dictionary's scene: 26 letter buttons, a scroll list and 97 words with a
// picture and a clip each, all loaded as it is built.
void BM_BuildPictionaryScene(benchmark::State& state) {
    const fs::path dir = PELLIWINK_DEFAULT_CONTENT_DIR;
    if (!fs::exists(dir / "scenes/Pictionary.json")) {
        state.SkipWithError("the built pack has no Pictionary scene");
        return;
    }
    BuildScene(state, dir, "Pictionary");
}
BENCHMARK(BM_BuildPictionaryScene)->Unit(benchmark::kMillisecond);

// Reading and building a scene of N root objects: the time per object stays flat as N
// grows (a parse that rescans siblings grows with N).
void BM_BuildWideScene(benchmark::State& state) {
    const auto count = static_cast<int>(state.range(0));
    const fs::path dir = fs::temp_directory_path() / "pw-content-bench-wide";
    fs::remove_all(dir);
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "pack.json") << "{}";
    {
        std::ofstream scene(dir / "scenes" / "Wide.json");
        scene << R"({"objects": [)";
        for (int i = 0; i < count; ++i)
            scene << (i ? "," : "") << R"({"name": "O)" << i << R"(", "position": [1, 2, 3]})";
        scene << "]}";
    }
    HeadlessBackend backend({dir, fs::temp_directory_path()});
    for (auto _ : state) {
        TypeRegistry types;
        RegisterAllTypes(types);
        ContentPack pack(backend, std::move(types));
        pack.SetProblemSink({});
        pack.Load();
        auto roots = pack.BuildScene("Wide");
        benchmark::DoNotOptimize(roots.data());
    }
    state.counters["per_object"] = benchmark::Counter(
        static_cast<double>(count),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    fs::remove_all(dir);
}
BENCHMARK(BM_BuildWideScene)->Arg(10000)->Arg(40000)->Arg(160000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace pw
