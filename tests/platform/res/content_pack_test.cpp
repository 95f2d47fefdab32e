/*
 * Runs a ContentPack against real files: each test writes JSON scenes, templates and data assets
 * to a temporary folder, loads a pack over it, and compares the built object trees and the exact
 * text of the problems. The small component and asset types declared first exist to give content
 * something to bind to, covering plain values, object paths, asset names and state that content
 * may not set. The fixture supplies the folder, the headless backend and a few shared assets.
 * Files must be on disk before Load(), and a test that watches the problem sink installs its own
 * after Load(). The later tests go on to copying templates and running a scene in a Runtime.
 */
#include "platform/res/content_pack.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "backends/headless/headless_backend.h"
#include "platform/core/runtime.h"
#include "platform/res/record.h"
#include "platform/res/text_asset.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

// A record nested inside WordsData. Its fields are bound by name, and a key left out keeps its
// default: {"words": [...], "clips": [...]} is accepted with week at 0.
struct Week : Record {
    int32_t week = 0;
    std::vector<std::string> words;
    std::vector<ClipRef> clips;
    void Describe(Describer& d) {
        d.Field("week", week);
        d.Field("words", words);
        d.Field("clips", clips);
    }
};

// The data asset used for nested content: a list of records that hold lists of strings and clip
// references. Problems inside it therefore carry indexes, such as "field weeks: [1]: clips: [1]".
class WordsData final : public DataAsset {
  public:
    // The string that content puts under "type". TypeName() returns the same constant, so the two
    // cannot drift apart.
    static constexpr std::string_view TYPE = "WordsData";
    std::vector<Week> weeks;
    std::string_view TypeName() const override { return TYPE; }
    void Describe(Describer& d) override { d.Field("weeks", weeks); }
    // Compares the lists week by week and adds one line for each mismatch. Two words with one clip
    // in the first week gives "weeks[0]: 2 words but 1 clips". The text has no file or type in it
    // because the pack puts those in front. This is a rule about meaning, not about form:
    // FindData() returns an asset that breaks it without a problem, and Check() reports it.
    void CheckContent(std::vector<std::string>& problems) const override {
        for (std::size_t i = 0; i < weeks.size(); ++i)
            if (weeks[i].words.size() != weeks[i].clips.size())
                problems.push_back("weeks[" + std::to_string(i) +
                                   "]: " + std::to_string(weeks[i].words.size()) + " words but " +
                                   std::to_string(weeks[i].clips.size()) + " clips");
    }
};

// A second data asset type, so that a field wanting a WordsData can be pointed at an asset of the
// wrong kind. It also serves as a type that an object's component list must refuse.
class OtherData final : public DataAsset {
  public:
    static constexpr std::string_view TYPE = "OtherData";
    int32_t n = 0;
    std::string_view TypeName() const override { return TYPE; }
    void Describe(Describer& d) override { d.Field("n", n); }
};

// The main probe: one field for each kind of value the tests bind. The initial values matter,
// since a field that is absent or fails to bind keeps them.
class Holder final : public Behaviour {
  public:
    static constexpr std::string_view TYPE = "Holder";
    int32_t count = 7;
    float speed = 1;
    std::string label;
    Vector3 offset;
    GameObject* target = nullptr;
    Holder* peer = nullptr;
    PictureRef sprite;
    ClipRef clip;
    TextRef text;
    std::shared_ptr<const WordsData> words;
    Template prefab;
    std::vector<GameObject*> items;
    int32_t _hits = 0;

    std::string_view TypeName() const override { return TYPE; }
    // The copy constructor copies target, peer and items as raw pointers, so straight after
    // cloning they still point into the source tree. Redirecting them to the copy is not done
    // here; the template test below checks that Instantiate() ends with them pointing inside the
    // copy.
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Holder>(*this); }
    // These strings are the keys accepted under "fields". A key that matches none is reported, as
    // "cuont" is, so renaming one here also means changing the JSON in the tests.
    void Describe(Describer& d) override {
        d.Field("count", count);
        d.Field("speed", speed);
        d.Field("label", label);
        d.Field("offset", offset);
        // Content writes an object reference as a path. For peer the path names the object, and
        // the Holder on it is what gets stored, so an object without a Holder is a problem.
        d.Field("target", target);
        d.Field("peer", peer);
        d.Field("sprite", sprite);
        d.Field("clip", clip);
        d.Field("text", text);
        d.Field("words", words);
        d.Field("prefab", prefab);
        d.Field("items", items);
        // Declared as state rather than as a field, so content that names _hits is refused with a
        // message of its own instead of "no field named".
        d.State("_hits", _hits);
    }
    // Looks at bound values, so it has to run after the references are resolved. Two items pass
    // and three give a problem; the same object listed three times counts as three.
    void CheckContent(std::vector<std::string>& problems) const override {
        if (items.size() > 2) problems.push_back("items: at most 2 are shown");
    }
    // An unset label is empty by default, so a Holder whose content leaves it out gets this
    // warning when the pack is checked. Tests that expect no warning from an object must give it a
    // label.
    void CheckContentWarnings(std::vector<std::string>& warnings) const override {
        if (label.empty()) warnings.push_back("label: empty, so nothing is shown");
    }
};

// A component that is not a behaviour but has a switch in its table, as drawn UI does.
class Marker final : public Component {
  public:
    static constexpr std::string_view TYPE = "Marker";
    bool on = true;
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Marker>(*this); }
    // The key "enabled" written beside "type" in content reaches this field by its name in the
    // table. The member may be called anything, but the string must stay "enabled" for the switch
    // to work.
    void Describe(Describer& d) override { d.Field("enabled", on); }
};

// Has no Describe() of its own and so no "enabled" field, and it is not a Behaviour. Content that
// tries to switch it off gets "this component cannot be switched off".
class Plain final : public Component {
  public:
    static constexpr std::string_view TYPE = "Plain";
    std::string_view TypeName() const override { return TYPE; }
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Plain>(*this); }
};

// Builds a new registry on each call, so every pack in these tests has its own. Components and
// data assets go into the same registry; using one where the other belongs is reported by type,
// not as an unknown name.
TypeRegistry Types() {
    TypeRegistry types;
    types.Add<Holder>();
    types.Add<Marker>();
    types.Add<Plain>();
    types.Add<WordsData>();
    types.Add<OtherData>();
    return types;
}

// A 2 x 3 PNG and a short mono WAV.
const std::string PNG(
    "\x89\x50\x4e\x47\x0d\x0a\x1a\x0a\x00\x00\x00\x0d\x49\x48\x44\x52\x00\x00\x00\x02\x00\x00"
    "\x00\x03\x08\x06\x00\x00\x00\xb9\xea\xde\x81\x00\x00\x00\x0b\x49\x44\x41\x54\x78\x9c\x63"
    "\x60\xc0\x09\x00\x00\x1b\x00\x01\xca\x3c\x4a\x0d\x00\x00\x00\x00\x49\x45\x4e\x44\xae\x42"
    "\x60\x82",
    68);

// Builds a silent 16-bit mono WAV at 48000 frames a second. Each frame is 2 bytes, so 48 frames
// give 96 data bytes, a RIFF size of 132, and one millisecond of sound.
std::string Wav(int frames) {
    // WAV numbers are little-endian whatever the host is: 48000 is 0xBB80 and is written as 80 BB
    // 00 00. The braces build the string from a list of characters, which keeps the zero bytes.
    auto u32 = [](uint32_t v) {
        return std::string{char(v & 0xff), char(v >> 8 & 0xff), char(v >> 16 & 0xff),
                           char(v >> 24 & 0xff)};
    };
    auto u16 = [](uint16_t v) { return std::string{char(v & 0xff), char(v >> 8)}; };
    const uint32_t bytes = static_cast<uint32_t>(frames) * 2;
    // The RIFF size leaves out its own first 8 bytes: 36 covers "WAVE" (4), the format chunk (8 +
    // 16) and the data chunk's header (8). The 96000 is 48000 frames times 2 bytes, so it must
    // change along with the rate or the sample size. The space in "fmt " is part of the chunk's
    // name.
    return "RIFF" + u32(36 + bytes) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(48000) +
           u32(96000) + u16(2) + u16(16) + "data" + u32(bytes) + std::string(bytes, '\0');
}

// A pack in a fresh folder, with a few assets every test may use.
class ContentPackTest : public ::testing::Test {
  protected:
    // The process id keeps test processes running at the same time apart, and the counter
    // separates fixtures within one process. The folder is emptied first because a process id can
    // come round again and an earlier run may have left files behind.
    static fs::path MakeDir() {
        static std::atomic<int> next{0};
        auto dir = fs::temp_directory_path() /
                   ("pw-pack-" + std::to_string(::getpid()) + "-" + std::to_string(next++));
        fs::remove_all(dir);
        fs::create_directories(dir);
        return dir;
    }

    // The backend is built from dir, so dir must be initialised first. That order comes from the
    // member declarations below, not from this list.
    ContentPackTest() : dir(MakeDir()), backend({dir, dir}) {
        Write("pack.json", "{}");
        Write("pictures/cat.png", PNG);
        Write("sounds/click.wav", Wav(48));
        Write("sounds/hello.wav", Wav(96));
        Write("texts/list.txt", "This is a cat.\nThis is a dog.");
        Write("data/Other.json", R"({"type": "OtherData", "fields": {"n": 4}})");
    }
    // The folder goes while the backend member still exists, since members are destroyed after
    // this body. A pack local to the test body is gone by then.
    ~ContentPackTest() override { fs::remove_all(dir); }

    // Creates missing parent folders and replaces a file already there, which the table of cases
    // relies on when it rewrites one scene. The temporary stream closes at the end of its
    // statement, so the file is complete before a pack reads it. Binary mode keeps the picture and
    // sound bytes unchanged.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((dir / path).parent_path());
        std::ofstream(dir / path, std::ios::binary) << text;
    }

    std::unique_ptr<ContentPack> Load() {
        auto pack = std::make_unique<ContentPack>(backend, Types());
        // An empty sink goes in before loading, so tests read problems() instead, which fills up
        // whether or not a sink is set.
        pack->SetProblemSink({});
        pack->Load();
        return pack;
    }

    fs::path dir;
    HeadlessBackend backend;
};

// Finds an object by its absolute path across several roots and returns its T. For
// "/Main/Panel/Button" and a root named Main, the prefix is "/Main/" and Find() gets
// "Panel/Button". The closing slash stops Main from matching "/Mainland". If a root matches but
// has no such child the search goes on, and nullptr means nothing was found.
template <class T>
T* Get(const std::vector<std::unique_ptr<GameObject>>& roots, std::string_view path) {
    for (const auto& root : roots) {
        if (path == "/" + root->name()) return root->GetComponent<T>();
        std::string prefix = "/" + root->name() + "/";
        if (path.starts_with(prefix))
            if (GameObject* found = root->Find(path.substr(prefix.size())))
                return found->GetComponent<T>();
    }
    return nullptr;
}

TEST_F(ContentPackTest, BuildsASceneWithItsPlacementComponentsAndForwardReferences) {
    Write("templates/Card.json", R"({"root": {"name": "Card"}})");
    Write("data/Words.json", R"({"type": "WordsData", "fields": {"weeks": [
        {"week": 1, "words": ["cat"], "clips": ["sounds/hello"]}]}})");
    // Main's Holder names "/Other", which comes later in the file, so references can be resolved
    // only once the objects they name exist.
    Write("scenes/Main.json", R"({"objects": [
      {"name": "Main", "position": [1, 2, 3], "euler": [0, 90, 0], "scale": [2, 2, 2],
       "components": [{"type": "Holder", "fields": {
          "count": 3, "speed": 0.5, "label": "hi", "offset": [1, 2, 3],
          "target": "/Main/Panel/Button", "peer": "/Other", "sprite": "pictures/cat",
          "clip": "sounds/click", "text": "texts/list", "words": "Words", "prefab": "Card",
          "items": ["/Main/Panel", "/Other"]}}],
       "children": [{"name": "Panel", "active": false, "children": [{"name": "Button"}]}]},
      {"name": "Other", "components": [{"type": "Holder", "enabled": false},
                                       {"type": "Marker", "enabled": false}]}]})");
    auto pack = Load();
    auto roots = pack->BuildScene("Main");
    EXPECT_EQ(pack->problems(), std::vector<std::string>{});
    ASSERT_EQ(roots.size(), 2u);

    GameObject& main = *roots[0];
    EXPECT_EQ(main.transform().localPosition, (Vector3{1, 2, 3}));
    EXPECT_EQ(main.transform().localScale, (Vector3{2, 2, 2}));
    // A turn of 90 degrees about y is the quaternion (0, sin 45°, 0, cos 45°), so y and w are both
    // the square root of one half, about 0.7071. They are compared with a tolerance because they
    // are computed.
    EXPECT_NEAR(main.transform().localRotation.y, std::sqrt(0.5f), 1e-6);
    EXPECT_NEAR(main.transform().localRotation.w, std::sqrt(0.5f), 1e-6);
    EXPECT_FALSE(main.Find("Panel")->activeSelf());

    auto* h = main.GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->count, 3);
    EXPECT_EQ(h->speed, 0.5f);
    EXPECT_EQ(h->label, "hi");
    EXPECT_EQ(h->offset, (Vector3{1, 2, 3}));
    EXPECT_EQ(h->target, main.Find("Panel/Button"));
    EXPECT_EQ(h->peer, roots[1]->GetComponent<Holder>());  // a reference forward
    // Stops the test here if any reference is unset, since the lines below dereference them.
    ASSERT_TRUE(h->sprite && h->clip && h->text && h->words && h->prefab);
    // An asset's name is its path in the pack without the file extension, the same form content
    // uses to refer to it.
    EXPECT_EQ(h->sprite->name, "pictures/cat");
    EXPECT_EQ(h->sprite->width, 2);
    EXPECT_EQ(h->clip->name, "sounds/click");
    EXPECT_EQ(h->text->text, "This is a cat.\nThis is a dog.");
    ASSERT_EQ(h->words->weeks.size(), 1u);
    EXPECT_EQ(h->words->weeks[0].clips[0]->name, "sounds/hello");
    EXPECT_EQ(h->prefab.name(), "Card");
    EXPECT_EQ(h->items, (std::vector<GameObject*>{main.Find("Panel"), roots[1].get()}));
    EXPECT_FALSE(roots[1]->GetComponent<Holder>()->enabled());
    // For the Holder the switch is the behaviour's own enabled(), while for the Marker the same
    // JSON key has to reach the field on.
    EXPECT_FALSE(roots[1]->GetComponent<Marker>()->on);

    // Every build is a fresh tree; what is shared for the pack's life stays shared.
    auto again = pack->BuildScene("Main");
    auto* h2 = again[0]->GetComponent<Holder>();
    // The first tree is still alive here, so different addresses really mean different objects.
    // The target is then checked inside the new tree, as a stale pointer into the first one would
    // also be non-null.
    EXPECT_NE(h2, h);
    EXPECT_EQ(h2->target, again[0]->Find("Panel/Button"));
    EXPECT_EQ(h2->prefab.root(), h->prefab.root());
    EXPECT_EQ(h2->words, h->words);
}

TEST_F(ContentPackTest, EachProblemNamesItsPlaceAndTheRestLoads) {
    // One mistake and the single line it must produce. The objects text may hold more than one
    // object, as the "/B" case does, so the sentinel is looked up by path and not by index.
    struct Case {
        const char* objects;  // the scene's objects before a sentinel that must still load
        const char* problem;
    };
    // The place in each message narrows from file to object path to component to field to list
    // index. An object without a name is shown by its index among its siblings, so the second
    // child of A is "/A/#1". Two cases are mistakes the loader still works through: an ambiguous
    // path takes the first match and a repeated key takes the last value.
    const Case cases[] = {
        {R"({"name": "A", "components": [{"type": "Nope"}]})",
         "scenes/S.json: /A: component Nope: unknown component type"},
        {R"({"name": "A", "components": [{"type": "Holder", "fields": {"cuont": 1}}]})",
         "scenes/S.json: /A: component Holder: no field named \"cuont\""},
        {R"({"name": "A", "components": [{"type": "Holder", "fields": {"_hits": 3}}]})",
         "scenes/S.json: /A: component Holder: field _hits: the behaviour's own state; content "
         "cannot set it"},
        {R"({"name": "A", "components": [{"type": "Holder", "fields": {"count": "3"}}]})",
         "scenes/S.json: /A: component Holder: field count: expected an integer, got string"},
        {R"({"name": "A", "components": [{"type": "Holder", "fields": {"target": "/A/B"}}]})",
         "scenes/S.json: /A: component Holder: field target: no object at \"/A/B\""},
        {R"({"name": "A", "components": [{"type": "Holder", "fields": {"target": "A"}}]})",
         "scenes/S.json: /A: component Holder: field target: no object at \"A\""},
        {R"({"name": "A", "components": [{"type": "Holder", "fields": {"peer": "/B"}}]},
            {"name": "B"})",
         "scenes/S.json: /A: component Holder: field peer: object \"/B\" has no Holder"},
        {R"({"name": "A", "components": [{"type": "Holder", "fields": {"sprite": "pictures/dog"}}]})",
         "scenes/S.json: /A: component Holder: field sprite: no picture at \"pictures/dog\""},
        {R"({"name": "A", "components": [{"type": "Holder", "fields": {"clip": "../sounds/click"}}]})",
         "scenes/S.json: /A: component Holder: field clip: no audio clip at \"../sounds/click\""},
        {R"({"name": "A", "components": [{"type": "Holder", "fields": {"prefab": "Nope"}}]})",
         "scenes/S.json: /A: component Holder: field prefab: no template named \"Nope\""},
        {R"({"name": "A", "components": [{"type": "Holder", "fields": {"words": "Other"}}]})",
         "scenes/S.json: /A: component Holder: field words: data asset \"Other\" is a OtherData, "
         "not a WordsData"},
        {R"({"name": "A", "components": [{"type": "Holder", "fields": {"items": ["/A", 4]}}]})",
         "scenes/S.json: /A: component Holder: field items: [1]: expected an object path, got "
         "number"},
        {R"({"name": "A", "components": [{"type": "OtherData"}]})",
         "scenes/S.json: /A: component OtherData: a data asset type cannot be put on an object"},
        {R"({"name": "A", "components": [{"type": "Plain", "enabled": false}]})",
         "scenes/S.json: /A: component Plain: this component cannot be switched off"},
        {R"({"name": "A", "components": [{"fields": {}}]})",
         "scenes/S.json: /A: components[0]: a component needs a \"type\""},
        {R"({"components": []})", "scenes/S.json: /#0: object without a \"name\""},
        {R"({"name": "A", "children": [{"name": "B"}, 5]})",
         "scenes/S.json: /A/#1: expected an object, got number"},
        {R"({"name": "A", "colour": [1, 0, 0]})", "scenes/S.json: /A: unknown key \"colour\""},
        {R"({"name": "A", "rotation": [0, 0, 0, 0]})",
         "scenes/S.json: /A: \"rotation\": not a rotation (its length is 0 or not finite)"},
        {R"({"name": "A", "position": [1, 2]})",
         "scenes/S.json: /A: \"position\": expected an array of 3 numbers"},
        {R"({"name": "A", "children": [{"name": "X"}, {"name": "X"}],
             "components": [{"type": "Holder", "fields": {"target": "/A/X"}}]})",
         "scenes/S.json: /A: component Holder: field target: path \"/A/X\" is ambiguous: /A has "
         "2 children named \"X\" (the first is used)"},
        {R"({"name": "A", "components": [{"type": "Holder", "fields": {"count": 1, "count": 2}}]})",
         "scenes/S.json: duplicate key \"count\" (the last one is used)"},
    };
    for (const Case& c : cases) {
        Write("scenes/S.json", std::string(R"({"objects": [)") + c.objects +
                                   R"(, {"name": "Sentinel", "components": [
                {"type": "Holder", "fields": {"count": 5, "target": "/Sentinel"}}]}]})");
        // A new pack for each case, so problems() holds what this scene produced and nothing from
        // the case before.
        auto pack = Load();
        auto roots = pack->BuildScene("S");
        // Comparing the whole list also fails if one mistake sets off a second message.
        EXPECT_EQ(pack->problems(), std::vector<std::string>{c.problem}) << c.objects;
        auto* sentinel = Get<Holder>(roots, "/Sentinel");
        ASSERT_NE(sentinel, nullptr) << c.objects;
        EXPECT_EQ(sentinel->count, 5) << c.objects;
        // The sentinel points at itself by absolute path, which shows that references are still
        // resolved after the mistake before it.
        EXPECT_EQ(sentinel->target, sentinel->gameObject()) << c.objects;
    }
}

// Many siblings, as a generated scene has: each object is read, in order, and a key
// repeated at any depth is said once, the last one used.
TEST_F(ContentPackTest, AWideSceneKeepsEveryObjectInOrderAndSaysRepeatedKeys) {
    constexpr int COUNT = 20000;
    std::string objects;
    for (int i = 0; i < COUNT; ++i) {
        if (i) objects += ",";
        // Object 10000 is written with two names, "Dup" and then "O10000". Since the last one
        // counts, the name check below needs no exception for it.
        objects += i == COUNT / 2 ? R"({"name": "Dup", "name": "O)" + std::to_string(i) + "\"}"
                                  : R"({"name": "O)" + std::to_string(i) + "\"}";
    }
    // The first "objects" list is replaced, not added to: if "Gone" survived there would be 20001
    // roots and each name would be off by one. Repeated keys are reported by file and key alone,
    // without an object path.
    Write("scenes/Wide.json", R"({"objects": [{"name": "Gone"}], "objects": [)" + objects + "]}");
    auto pack = Load();
    auto roots = pack->BuildScene("Wide");
    EXPECT_EQ(pack->problems(),
              (std::vector<std::string>{
                  "scenes/Wide.json: duplicate key \"objects\" (the last one is used)",
                  "scenes/Wide.json: duplicate key \"name\" (the last one is used)"}));
    // The size is asserted before the loop indexes roots. The loop asserts as well, so a shift in
    // order stops at the first wrong name instead of failing thousands of times.
    ASSERT_EQ(roots.size(), static_cast<std::size_t>(COUNT));
    for (int i = 0; i < COUNT; ++i)
        ASSERT_EQ(roots[i]->name(), "O" + std::to_string(i));
}

TEST_F(ContentPackTest, MalformedFilesGiveOneProblemEachAndTheOtherFilesLoad) {
    Write("scenes/Broken.json", R"({"objects": [{"name": "A",, ]})");
    Write("scenes/Empty.json", R"({"objets": []})");
    Write("templates/NoRoot.json", R"([1, 2])");
    Write("data/Untyped.json", R"({"fields": {}})");
    Write("data/Component.json", R"({"type": "Holder"})");
    Write("scenes/Good.json", R"({"objects": [{"name": "A"}]})");
    auto pack = Load();
    // The names come from the files that exist, not from what is in them, so two scenes that
    // cannot be built are still listed.
    EXPECT_EQ(pack->SceneNames(), (std::vector<std::string>{"Broken", "Empty", "Good"}));
    EXPECT_TRUE(pack->BuildScene("Broken").empty());
    EXPECT_TRUE(pack->BuildScene("Empty").empty());
    EXPECT_FALSE(pack->FindTemplate("NoRoot"));
    EXPECT_EQ(pack->FindData("Untyped"), nullptr);
    EXPECT_EQ(pack->FindData("Component"), nullptr);
    EXPECT_EQ(pack->BuildScene("Good").size(), 1u);
    // The order follows the calls above, because each file is reported when it is asked for. Byte
    // 27, counted from 1, is the second comma after "A".
    EXPECT_EQ(pack->problems(),
              (std::vector<std::string>{
                  "scenes/Broken.json: malformed JSON at byte 27: parse error at line 1, column "
                  "27: syntax error while parsing object key - unexpected ','; expected string "
                  "literal",
                  "scenes/Empty.json: expected {\"objects\": [...]}",
                  "templates/NoRoot.json: expected {\"root\": {...}}",
                  "data/Untyped.json: expected {\"type\": \"...\", \"fields\": {...}}",
                  "data/Component.json: Holder: a component type, not a data asset type",
              }));
}

// The app reads only what the scene it opens needs; the checker reads everything.
TEST_F(ContentPackTest, AFileIsReadWhenFirstNeededSoABrokenOneSpeaksWhenItIsOpened) {
    Write("scenes/Broken.json", R"({"objects": [{"name": "A",, ]})");
    Write("templates/Broken.json", R"({"root": )");
    Write("scenes/Good.json", R"({"objects": [{"name": "A"}]})");
    const std::string brokenScene =
        "scenes/Broken.json: malformed JSON at byte 27: parse error at line 1, column 27: "
        "syntax error while parsing object key - unexpected ','; expected string literal";
    auto pack = Load();
    std::vector<std::string> sunk;
    // The sink goes in after Load(), so the broken scene's line can arrive here only if it was not
    // already reported while loading. Each line is copied into a string because a view need not
    // outlive the call.
    pack->SetProblemSink([&](std::string_view line) { sunk.emplace_back(line); });
    EXPECT_TRUE(pack->HasScene("Broken"));
    EXPECT_EQ(pack->BuildScene("Good").size(), 1u);
    // The broken scene has been found by name but not opened, so building the good one stays
    // silent.
    EXPECT_TRUE(sunk.empty());
    EXPECT_TRUE(pack->BuildScene("Broken").empty());
    EXPECT_EQ(sunk, std::vector<std::string>{brokenScene});
    // Opened again, it says nothing new.
    pack->BuildScene("Broken");
    EXPECT_EQ(sunk.size(), 1u);

    // Parsed ahead (while the window opens, before any log), it still speaks when opened,
    // once.
    auto ahead = Load();
    std::vector<std::string> aheadSunk;
    ahead->SetProblemSink([&](std::string_view line) { aheadSunk.emplace_back(line); });
    ahead->Prepare("Broken");
    // Preparing a scene that does not exist does nothing visible: no problem reaches the sink.
    ahead->Prepare("Nowhere");
    EXPECT_TRUE(aheadSunk.empty());
    EXPECT_TRUE(ahead->BuildScene("Broken").empty());
    ahead->BuildScene("Broken");
    EXPECT_EQ(aheadSunk, std::vector<std::string>{brokenScene});

    auto checked = Load();
    checked->Check();
    ASSERT_EQ(checked->problems().size(), 2u);
    EXPECT_EQ(checked->problems()[0], brokenScene);
    // Check() reads scenes before templates, so this one comes second. Just the start of the line
    // is compared, which leaves the parser's wording for a file cut short out of the test.
    EXPECT_TRUE(checked->problems()[1].starts_with("templates/Broken.json: malformed JSON"));
}

TEST_F(ContentPackTest, AnInstantiatedTemplateRefersInsideItsCopy) {
    // The Holder sits on the template's root, so "." and "" both mean the root here. "Face/Label"
    // starts below it, and "/Card/Face" starts with the root's own name.
    Write("templates/Card.json", R"({"root": {"name": "Card",
        "components": [{"type": "Holder", "fields": {
            "target": "Face/Label", "peer": ".", "items": ["", "/Card/Face"]}}],
        "children": [{"name": "Face", "children": [{"name": "Label"}]}]}})");
    auto pack = Load();
    Template card = pack->FindTemplate("Card");
    ASSERT_TRUE(card);
    EXPECT_EQ(pack->problems(), std::vector<std::string>{});
    EXPECT_EQ(pack->FindTemplate("Card").root(), card.root());  // built once, shared

    Runtime rt;
    GameObject* canvas = rt.AddRoot(std::make_unique<GameObject>("Canvas"));
    GameObject* first = Instantiate(card, canvas);
    GameObject* second = Instantiate(card, canvas);
    // Two copies are made under one parent to show that each refers to its own children and not to
    // the other's or the template's. The copied Holder's peer is itself, just as the original's
    // was.
    for (GameObject* copy : {first, second}) {
        auto* h = copy->GetComponent<Holder>();
        EXPECT_EQ(h->target, copy->Find("Face/Label"));
        EXPECT_EQ(h->peer, h);
        EXPECT_EQ(h->items, (std::vector<GameObject*>{copy, copy->Find("Face")}));
    }
    auto* original = card.root()->GetComponent<Holder>();
    // Making copies must leave the shared template alone, as later copies are made from the same
    // tree.
    EXPECT_EQ(original->target, card.root()->Find("Face/Label"));
}

TEST_F(ContentPackTest, DataAssetsReadRecordsAndReportWhereInsideThemAProblemIs) {
    // Week 2 has one word and no clips, which CheckContent() would report. No such line is
    // expected below, so finding an asset does not run its content checks.
    Write("data/Words.json", R"({"type": "WordsData", "fields": {"weeks": [
        {"week": 1, "words": ["cat", "dog"], "clips": ["sounds/hello", "sounds/click"]},
        {"week": 2, "words": ["sun"]}]}})");
    Write("data/Bad.json", R"({"type": "WordsData", "fields": {"weeks": [
        {"week": 1}, {"week": 2, "clips": ["sounds/hello", "sounds/none"]}]}})");
    Write("data/Typo.json", R"({"type": "WordsData", "fields": {"weeks": [{"wek": 1}]}})");
    auto pack = Load();
    auto words = std::dynamic_pointer_cast<const WordsData>(pack->FindData("Words"));
    ASSERT_NE(words, nullptr);
    ASSERT_EQ(words->weeks.size(), 2u);
    EXPECT_EQ(words->weeks[0].words, (std::vector<std::string>{"cat", "dog"}));
    EXPECT_EQ(words->weeks[0].clips[1]->name, "sounds/click");
    EXPECT_EQ(words->assetName(), "Words");
    EXPECT_EQ(pack->FindData("Words"), words);  // shared while it is held

    auto bad = std::dynamic_pointer_cast<const WordsData>(pack->FindData("Bad"));
    ASSERT_NE(bad, nullptr);
    // A list field succeeds or fails as a whole: week 1 was readable, but the missing clip in week
    // 2 leaves weeks empty. The asset itself is still returned.
    EXPECT_TRUE(bad->weeks.empty());  // the field failed, so it keeps its default
    pack->FindData("Typo");
    EXPECT_EQ(pack->problems(),
              (std::vector<std::string>{
                  "data/Bad.json: WordsData: field weeks: [1]: clips: [1]: no audio clip at "
                  "\"sounds/none\"",
                  "data/Typo.json: WordsData: field weeks: [0]: no field named \"wek\"",
              }));
}

TEST_F(ContentPackTest, TheCheckRunsEveryComponentsOwnChecksAfterBinding) {
    Write("data/Words.json", R"({"type": "WordsData", "fields": {"weeks": [
        {"words": ["cat", "dog"], "clips": ["sounds/hello"]}]}})");
    // The label is set here and left out of Card, so exactly one of the two Holders gives a
    // warning. Both list three items, one over the limit.
    Write("scenes/Main.json", R"({"objects": [{"name": "Main", "children": [{"name": "Box",
        "components": [{"type": "Holder", "fields": {"label": "x",
                                                      "items": ["/Main", "/Main", "/Main"]}}]}]}]})");
    Write("templates/Card.json", R"({"root": {"name": "Card",
        "components": [{"type": "Holder", "fields": {"items": [".", ".", "."]}}]}})");
    auto pack = Load();
    std::vector<std::string> sunk;
    pack->SetProblemSink([&](std::string_view line) { sunk.emplace_back(line); });
    // Nothing has been built beforehand: Check() builds and binds the content itself. The expected
    // order is scenes, then templates, then data.
    pack->Check();
    const std::vector<std::string> expected = {
        "scenes/Main.json: /Main/Box: component Holder: items: at most 2 are shown",
        "templates/Card.json: /Card: component Holder: items: at most 2 are shown",
        "data/Words.json: WordsData: weeks[0]: 2 words but 1 clips",
    };
    EXPECT_EQ(pack->problems(), expected);
    EXPECT_EQ(sunk, expected);
    // Warnings are kept apart, in the same form, and reach no sink.
    EXPECT_EQ(pack->warnings(), std::vector<std::string>{"templates/Card.json: /Card: component "
                                                         "Holder: label: empty, so nothing is "
                                                         "shown"});
}

TEST_F(ContentPackTest, AProblemIsReportedOnceHoweverOftenASceneIsBuilt) {
    Write("scenes/Main.json", R"({"objects": [{"name": "A", "components": [{"type": "Nope"}]}]})");
    auto pack = Load();
    std::vector<std::string> sunk;
    pack->SetProblemSink([&](std::string_view line) { sunk.emplace_back(line); });
    // The trees are thrown away, but the pack remembers what it has reported, so the second build
    // adds no line.
    pack->BuildScene("Main");
    pack->BuildScene("Main");
    EXPECT_EQ(sunk, std::vector<std::string>{"scenes/Main.json: /A: component Nope: unknown "
                                             "component type"});
}

TEST_F(ContentPackTest, ATemplateThatNamesItselfIsAProblemNotALoop) {
    Write("templates/Loop.json", R"({"root": {"name": "Loop",
        "components": [{"type": "Holder", "fields": {"prefab": "Loop", "count": 2}}]}})");
    auto pack = Load();
    Template loop = pack->FindTemplate("Loop");
    // The template survives with the self-reference left null and its other field set, so count is
    // 2.
    ASSERT_TRUE(loop);
    auto* h = loop.root()->GetComponent<Holder>();
    EXPECT_FALSE(h->prefab);
    EXPECT_EQ(h->count, 2);
    // Pins the first problem alone, leaving room for others to follow it.
    EXPECT_EQ(pack->problems().front(),
              "templates/Loop.json: the template contains itself (through a field that names it)");
}

TEST_F(ContentPackTest, RegisteredScenesLoadIntoTheRuntime) {
    Write("scenes/1_Loading.json", R"({"objects": [{"name": "Main",
        "components": [{"type": "Holder"}], "children": [{"name": "Child"}]}]})");
    // The pack is held by a shared pointer because RegisterScenes() takes one. It is built by hand
    // instead of through the fixture's Load(), so it keeps the problem sink it starts with.
    auto pack = std::make_shared<ContentPack>(backend, Types());
    pack->Load();
    Runtime rt;
    ContentPack::RegisterScenes(pack, rt);
    ASSERT_TRUE(rt.HasScene("1_Loading"));
    rt.LoadSceneNow("1_Loading");
    // One frame is run before looking, so the checks see the scene in a running state and not just
    // after the load call. The scene's name is its file name without the extension.
    rt.Frame(1.0 / 60);
    EXPECT_EQ(rt.sceneName(), "1_Loading");
    ASSERT_NE(rt.FindObject("/Main/Child"), nullptr);
    EXPECT_NE(rt.FindBehaviour<Holder>(), nullptr);
}

}  // namespace
}  // namespace pw
