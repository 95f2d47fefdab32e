// The content pack loader: scenes, templates and data assets from the JSON files of a
// pack (docs/content-format.md has the whole format for content authors).
//
//   scenes/NAME.json     {"objects": [OBJECT, ...]}
//   templates/NAME.json  {"root": OBJECT}
//   data/NAME.json       {"type": "WordsOfTheWeekData", "fields": {...}}
//   OBJECT = {"name": "Panel", "active": true, "position": [x, y, z],
//             "rotation": [x, y, z, w] or "euler": [x, y, z] (degrees), "scale": [x, y, z],
//             "components": [{"type": "Image", "enabled": true, "fields": {...}}, ...],
//             "children": [OBJECT, ...]}                  (everything but "name" optional)
//
// Fields are bound by name through each component's field table (describe.h). A field
// that refers to an object holds its path: absolute in a scene ("/Main/Panel/Button"),
// relative to the root in a template ("Panel/Button", "" or "." for the root). Assets
// are named by resource path, templates and data assets by name. All objects of a file
// are built before any field is bound, so a reference may point forward.
//
// Load() only lists the files; each is read and parsed when it is first needed (and
// kept), so opening the app reads the first scene and what it names, nothing more.
// Each BuildScene makes a fresh tree from the scene's JSON. Templates are built when first asked
// for and kept for the pack's life (they are shared by every field that names them); data assets
// are built when first asked for and shared while anything holds them. Check() reads them all.
//
// A pack with problems loads what it can: an unknown component is skipped, a field that
// fails keeps its default, a broken file gives nothing. Every problem is one line,
//   FILE: /Object/Path: component Type: field name: what is wrong
// (parts that do not apply left out), recorded once in problems() and handed once to
// the problem sink (Log::Line unless set) at the end of each BuildScene and Check, so
// that in the app a file's problems show as log lines when a scene first needs it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/describe.h"
#include "platform/core/game_object.h"
#include "platform/core/template.h"
#include "platform/core/type_registry.h"
#include "platform/res/data_asset.h"
#include "platform/res/resources.h"

namespace pw {

class Backend;
class Runtime;

class ContentPack {
  public:
    using ProblemSink = std::function<void(std::string_view line)>;

    ContentPack(Backend& backend, TypeRegistry types);
    ~ContentPack();
    ContentPack(const ContentPack&) = delete;
    ContentPack& operator=(const ContentPack&) = delete;

    // Whether the backend's pack is a content pack at all: it has pack.json at its root.
    static bool IsContentPack(Backend& backend);

    // Lists the scene, template and data files of the pack (read when first needed).
    void Load();
    // Reads and parses scene `name` ahead of its first build (its problems are reported
    // when it is built); it writes no log line, so it may run before any runtime.
    void Prepare(std::string_view name);

    std::vector<std::string> SceneNames() const;
    std::vector<std::string> TemplateNames() const;
    std::vector<std::string> DataNames() const;
    bool HasScene(std::string_view name) const;

    // A fresh, detached tree of the scene's roots; empty for an unknown scene.
    std::vector<std::unique_ptr<GameObject>> BuildScene(std::string_view name);
    // The template of that name; empty when there is none or it could not be built.
    Template FindTemplate(std::string_view name);
    // The data asset of that name; nullptr when there is none or it could not be built.
    std::shared_ptr<const DataAsset> FindData(std::string_view name);
    // An asset of exactly `type` for a field (FieldContext::LoadAsset<T> casts it back): an
    // AudioClip, Picture, Mesh or TextAsset by resource path, a DataAsset by name. nullptr
    // when there is none.
    std::shared_ptr<const void> LoadAsset(std::type_index type, std::string_view path);

    // Builds every scene, template and data asset once and runs the CheckContent and
    // CheckContentWarnings hooks of every component and data asset (the content checker).
    void Check();

    // Every problem found so far, in the order found, each once.
    const std::vector<std::string>& problems() const { return _problems; }
    // Where problems go as they are reported; an empty sink keeps them in problems() only.
    void SetProblemSink(ProblemSink sink) { _sink = std::move(sink); }

    // Registers a builder for every scene of the pack; the builders share the pack.
    static void RegisterScenes(const std::shared_ptr<ContentPack>& pack, Runtime& runtime);

    // Lines of the same form that Check found for content the screens handle by design;
    // they go to no sink (the running app never checks).
    const std::vector<std::string>& warnings() const { return _warnings; }

    // Records a problem or a warning (once); used by the builders of this file.
    void AddProblem(std::string line);
    void AddWarning(std::string line);

  private:
    struct File {
        std::string path;          // "scenes/NAME.json"
        std::optional<Json> json;  // once read: null when it could not be read or parsed
    };
    using Files = std::map<std::string, File, std::less<>>;

    void LoadFolder(std::string_view folder, Files& into);
    // The file's JSON, read and parsed on the first call; null, with the problem recorded,
    // when it cannot be read or parsed.
    const Json& Parse(File& file);
    void ReportNew();
    std::shared_ptr<const DataAsset> BuildData(const File& file, const Json& json,
                                               std::string_view name);

    Backend& _backend;
    TypeRegistry _types;
    Resources _resources;
    ProblemSink _sink;

    Files _scenes, _templates, _data;
    File* _lastScene = nullptr;  // the scene built last, which keeps its parse
    std::map<std::string, Template, std::less<>> _builtTemplates;
    std::map<std::string, std::weak_ptr<const DataAsset>, std::less<>> _builtData;
    std::set<std::string, std::less<>> _building;  // "template NAME" / "data NAME" in progress
    std::map<std::string, std::weak_ptr<const void>, std::less<>> _assets;  // "kind:path"

    std::vector<std::string> _problems;
    std::set<std::string, std::less<>> _seen;
    std::size_t _reported = 0;
    std::vector<std::string> _warnings;
    std::set<std::string, std::less<>> _seenWarnings;
};

}  // namespace pw
