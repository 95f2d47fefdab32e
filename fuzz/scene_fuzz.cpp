// Fuzzes the scene loader: the input is the file scenes/Fuzz.json of a small pack held
// in memory, beside a template, a data asset, a picture and a text that it may name.
// The pack is loaded, the scene built, checked, loaded into a runtime and run for a
// frame with every type the app registers plus one that has a field of every kind.
// Whatever the bytes, this must neither crash nor leak.
//
// An input "*N\n" followed by text is that text N times over (N up to 20,000) as the
// scene's root objects: a wide scene, where work that grows faster than the number of
// siblings shows as a slow input (run with -timeout=, or -report_slow_units=).
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "app_host.h"
#include "app_types.h"
#include "memory_pack.h"
#include "platform/res/content_pack.h"
#include "platform/res/record.h"
#include "platform/res/text_asset.h"

namespace pw {
namespace {

struct Entry : Record {
    std::string word;
    PictureRef image;
    std::vector<int32_t> marks;
    void Describe(Describer& d) {
        d.Field("word", word);
        d.Field("image", image);
        d.Field("marks", marks);
    }
};

class Entries final : public DataAsset {
  public:
    static constexpr std::string_view TYPE = "Entries";
    std::vector<Entry> entries;
    std::shared_ptr<const Entries> next;
    std::string_view TypeName() const override { return TYPE; }
    void Describe(Describer& d) override {
        d.Field("entries", entries);
        d.Field("next", next);
    }
};

class Everything final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Everything";
    bool flag = false;
    int32_t count = 0;
    float speed = 0;
    double exact = 0;
    std::string text;
    Vector2 v2;
    Vector3 v3;
    Color color;
    GameObject* object = nullptr;
    Everything* peer = nullptr;
    std::vector<GameObject*> objects;
    std::vector<std::vector<int32_t>> grid;
    Template prefab;
    PictureRef picture;
    ClipRef clip;
    TextRef sentences;
    std::shared_ptr<const Entries> data;
    std::vector<Entry> records;

    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override {
        return std::make_unique<Everything>(*this);
    }
    void Describe(Describer& d) override {
        d.Field("flag", flag);
        d.Field("count", count);
        d.Field("speed", speed);
        d.Field("exact", exact);
        d.Field("text", text);
        d.Field("v2", v2);
        d.Field("v3", v3);
        d.Field("color", color);
        d.Field("object", object);
        d.Field("peer", peer);
        d.Field("objects", objects);
        d.Field("grid", grid);
        d.Field("prefab", prefab);
        d.Field("picture", picture);
        d.Field("clip", clip);
        d.Field("sentences", sentences);
        d.Field("data", data);
        d.Field("records", records);
        d.Op("Bump", this, &Everything::Bump);
    }
    void Bump(int32_t by) { count += by; }
    // Copies of the template it names go under its own object, as hosts do.
    void Start() override {
        if (prefab) Instantiate(prefab, gameObject());
    }
};

// A 2 x 3 PNG.
const std::string PNG(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x03\x08\x06\x00\x00\x00\xb9\xea\xde\x81\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63"
    "\x60\xc0\x09\x00\x00\x1b\x00\x01\xca\x3c\x4a\x0d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42"
    "\x60\x82",
    68);

constexpr int MAX_SIBLINGS = 20000;

// The input as it is, or "*N\n" and an object made N root objects.
std::string WideScene(std::string_view input) {
    if (!input.starts_with('*')) return std::string(input);
    const std::size_t newline = input.find('\n');
    int count = 0;
    const char* end = input.data() + (newline == std::string_view::npos ? 1 : newline);
    auto [ptr, ec] = std::from_chars(input.data() + 1, end, count);
    if (ec != std::errc() || ptr != end || count < 1 || count > MAX_SIBLINGS)
        return std::string(input);
    const std::string_view object = input.substr(newline + 1);
    std::string scene = R"({"objects": [)";
    scene.reserve(scene.size() + (object.size() + 1) * static_cast<std::size_t>(count) + 2);
    for (int i = 0; i < count; ++i) {
        if (i) scene += ',';
        scene += object;
    }
    scene += "]}";
    return scene;
}

}  // namespace
}  // namespace pw

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    using namespace pw;
    MemoryBackend backend;
    backend.files["pack.json"] = "{}";
    backend.files["pictures/cat.png"] = PNG;
    backend.files["texts/list.txt"] = "This is a cat.";
    backend.files["templates/Card.json"] =
        R"({"root": {"name": "Card", "components": [{"type": "Everything", "fields": {
            "object": "Face", "peer": ".", "picture": "pictures/cat"}}],
            "children": [{"name": "Face"}]}})";
    backend.files["data/Words.json"] =
        R"({"type": "Entries", "fields": {"entries": [{"word": "Cat", "image": "pictures/cat"}]}})";
    backend.files["scenes/Fuzz.json"] =
        WideScene(std::string_view(reinterpret_cast<const char*>(data), size));

    AppHost host(backend, {});
    Runtime& runtime = host.runtime();
    TypeRegistry types;
    RegisterAllTypes(types);
    types.Add<Everything>();
    types.Add<Entries>();
    auto pack = std::make_shared<ContentPack>(backend, std::move(types));
    pack->SetProblemSink({});
    pack->Load();
    pack->Check();
    host.RegisterScenes(pack);
    runtime.LoadSceneNow("Fuzz");
    runtime.Frame(1.0 / 60);
    // Values bound from content must survive a dump, as the runner's `dump` makes it.
    for (Behaviour* b : runtime.Behaviours())
        (void)FieldsToJson(*b).dump();
    return 0;
}
