/*
 * Turns the JSON files of a pack's scenes, templates and data folders into object trees and data
 * assets, collecting problems as lines of text and carrying on where it can. Load only lists the
 * files; each is parsed when first needed. A tree is built in two steps: TreeBuilder makes the
 * objects and components, then BindAll fills their fields through Binder, since a field may name
 * an object that comes later in the file. Fields call back into the pack for templates, data and
 * other assets, so these calls nest, and _building stops a template or data asset that leads back
 * to itself.
 */
#include "platform/res/content_pack.h"

#include <cmath>
#include <exception>

#include "platform/audio/audio_clip.h"
#include "platform/backend.h"
#include "platform/core/behaviour.h"
#include "platform/core/log.h"
#include "platform/core/pack_directory.h"
#include "platform/core/runtime.h"
#include "platform/res/mesh.h"
#include "platform/res/picture.h"
#include "platform/res/text_asset.h"

namespace pw {

namespace {

constexpr std::string_view JSON_EXTENSION = ".json";
// Deeper trees are refused rather than risk the stack on a broken or hostile file.
constexpr int MAX_DEPTH = 64;

std::string Quoted(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// Where a problem is: the parts of "FILE: /Object/Path: component Type: field name".
struct Place {
    // The parts are views and a plain pointer, so a Place must not outlive the strings and the
    // object it refers to.
    std::string_view file = {};
    const GameObject* object = nullptr;
    std::string_view objectPath = {};  // when the object is not built (yet)
    std::string_view component = {};
    std::string_view dataType = {};  // a data asset's type, which is on no object
    std::string_view field = {};

    // Joins the parts that are set, in a fixed order. A built object's own path takes precedence
    // over objectPath.
    std::string Line(std::string_view what) const {
        std::string line(file);
        if (object)
            line += ": " + object->Path();
        else if (!objectPath.empty())
            line += ": " + std::string(objectPath);
        if (!component.empty()) line += ": component " + std::string(component);
        if (!dataType.empty()) line += ": " + std::string(dataType);
        if (!field.empty()) line += ": field " + std::string(field);
        line += ": ";
        line += what;
        return line;
    }
};

// Builds the JSON tree of one file, noting keys that an object repeats (which a plain
// parse would settle silently, the last one winning, as it does here too). Written out
// rather than left to the library's callback parser, which looks through all of an
// object's siblings each time an object ends: quadratic in a scene's root count.
class TreeReader final : public nlohmann::json_sax<Json> {
  public:
    Json root;
    std::vector<std::string> duplicates;
    std::string error;  // the library's message, without its "[json.exception...] "
    // Stays 0 when the failure is not a parse_error, the one exception type read here for a
    // position.
    std::size_t errorByte = 0;

    bool null() override { return Add(nullptr); }
    bool boolean(bool value) override { return Add(value); }
    bool number_integer(number_integer_t value) override { return Add(value); }
    bool number_unsigned(number_unsigned_t value) override { return Add(value); }
    bool number_float(number_float_t value, const string_t&) override { return Add(value); }
    bool string(string_t& value) override { return Add(std::move(value)); }
    bool binary(binary_t& value) override { return Add(Json::binary(std::move(value))); }
    bool start_object(std::size_t) override { return Open(Json::object()); }
    bool start_array(std::size_t) override { return Open(Json::array()); }
    bool end_object() override { return Close(); }
    bool end_array() override { return Close(); }

    // Points _slot at the member whose value arrives next. The level's own key set tells whether
    // the name is new, which costs a tree lookup instead of a walk through all members.
    bool key(string_t& name) override {
        Level& level = _open.back();
        auto& members = level.json->get_ref<Json::object_t&>();
        if (level.keys.insert(name).second) {
            // A new key goes at the end without the map's own search for it.
            members.Container::emplace_back(std::move(name), nullptr);
            // Taken after the append, which may have moved the members. It stays good until this
            // object gets another key, and the value is placed before that.
            _slot = &members.Container::back().second;
        } else {
            // The repeated member keeps its first position and loses its old value:
            // {"a":1,"b":2,"a":3} gives a=3, then b=2.
            duplicates.push_back(name);
            _slot = &members[name];
            *_slot = nullptr;
        }
        return true;
    }

    // Keeps the message for ParseFile; returning false ends the parse and makes sax_parse return
    // false.
    bool parse_error(std::size_t, const std::string&, const Json::exception& e) override {
        error = e.what();
        if (auto bracket = error.find("] "); bracket != std::string::npos)
            error.erase(0, bracket + 2);
        if (const auto* parse = dynamic_cast<const Json::parse_error*>(&e)) errorByte = parse->byte;
        return false;
    }

  private:
    struct Level {
        Json* json;
        // Stays empty for an array, which has no keys.
        std::set<std::string, std::less<>> keys;  // an object's, so far
    };

    // Where the next value goes: the root, the end of an array, or the member just named.
    Json* Place(Json&& value) {
        Json* at = &root;
        if (!_open.empty()) {
            Json& parent = *_open.back().json;
            if (parent.is_array()) {
                parent.get_ref<Json::array_t&>().push_back(std::move(value));
                return &parent.get_ref<Json::array_t&>().back();
            }
            at = _slot;
        }
        *at = std::move(value);
        return at;
    }
    bool Add(Json&& value) {
        Place(std::move(value));
        return true;
    }
    bool Open(Json&& empty) {
        // The empty container is put in its place first and the level keeps a pointer to it there,
        // so later values go straight into the tree. The parent gets no new element while this
        // level is open, so the pointer cannot be left dangling by a reallocation.
        _open.push_back({Place(std::move(empty)), {}});
        return true;
    }
    bool Close() {
        _open.pop_back();
        return true;
    }

    std::vector<Level> _open;
    Json* _slot = nullptr;
};

// Parses one file, reporting malformed JSON with its byte position and duplicated keys.
Json ParseFile(std::string_view path, const std::string& text, ContentPack& pack) {
    TreeReader reader;
    try {
        // Repeated keys are reported only when the whole file parses; a malformed file gets just
        // the line about its malformation.
        if (Json::sax_parse(text, &reader)) {
            for (const auto& key : reader.duplicates)
                pack.AddProblem(std::string(path) + ": duplicate key " + Quoted(key) +
                                " (the last one is used)");
            return std::move(reader.root);
        }
        pack.AddProblem(std::string(path) + ": malformed JSON at byte " +
                        std::to_string(reader.errorByte) + ": " + reader.error);
    } catch (const std::exception& e) {
        pack.AddProblem(std::string(path) + ": malformed JSON: " + e.what());
    }
    // Callers take a null tree as a failure that already has its problem line.
    return nullptr;
}

// The JSON of an object's member if it is there.
const Json* Member(const Json& object, std::string_view key) {
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// The order of the factors matters, as quaternion products do not commute: swapping two of them
// changes the result when more than one angle is set.
Quaternion FromEuler(Vector3 degrees) {
    // Rotated about z first, then x, then y.
    return Quaternion::AngleAxis(degrees.y, {0, 1, 0}) *
           Quaternion::AngleAxis(degrees.x, {1, 0, 0}) *
           Quaternion::AngleAxis(degrees.z, {0, 0, 1});
}

// Scales the four numbers to length 1, so [0, 0, 0, 2] becomes [0, 0, 0, 1]. The output is written
// only on success; after a failure the object keeps the rotation it had.
Result<> ReadRotation(const Json& j, Quaternion& out) {
    if (!j.is_array() || j.size() != 4) return Fail("expected an array of 4 numbers");
    double q[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!j[i].is_number()) return Fail("expected an array of 4 numbers");
        q[i] = j[i].get<double>();
    }
    double norm = std::sqrt(q[0] * q[0] + q[1] * q[1] + q[2] * q[2] + q[3] * q[3]);
    // Written as a negated comparison so that NaN fails too. The second test catches squares that
    // overflow to infinity.
    if (!(norm > 1e-6) || !std::isfinite(norm))
        return Fail("not a rotation (its length is 0 or not finite)");
    out = {static_cast<float>(q[0] / norm), static_cast<float>(q[1] / norm),
           static_cast<float>(q[2] / norm), static_cast<float>(q[3] / norm)};
    return {};
}

// Objects are found by path while fields are bound: absolute from the scene's roots, or
// relative to a template's root.
enum class PathBase { SceneRoots, TemplateRoot };

class Binder;

// Builds one file's objects and components, then binds their fields.
class TreeBuilder final : public FieldContext {
  public:
    // The pack and the registry are held by reference and the file name as a view, so they must
    // outlive the builder. For a tree the calls go in a fixed order: Build for each root, then
    // SetRoots, then BindAll.
    TreeBuilder(ContentPack& pack, const TypeRegistry& types, std::string_view file, PathBase base)
        : _pack(pack), _types(types), _file(file), _base(base) {}

    // Builds one object and its subtree (nullptr when `j` is not an object).
    std::unique_ptr<GameObject> Build(const Json& j, const std::string& parentPath,
                                      std::size_t index, int depth = 0) {
        // Names the object by its position for problems found before its name is known: the third
        // root is "/#2".
        const std::string fallbackPath = parentPath + "/#" + std::to_string(index);
        // Tested before anything is built, which bounds the recursion: a root has depth 0, so the
        // deepest objects built are at depth 63.
        if (depth >= MAX_DEPTH) {
            Problem({_file, nullptr, fallbackPath},
                    "objects nested deeper than " + std::to_string(MAX_DEPTH) + " levels");
            return nullptr;
        }
        if (!j.is_object()) {
            Problem({_file, nullptr, fallbackPath},
                    "expected an object, got " + std::string(j.type_name()));
            return nullptr;
        }
        // An object without a usable name is still built under this one, so its components and
        // children are read and checked as well. A slash is refused because path lookup splits at
        // it and could not reach the object.
        std::string name = "GameObject";
        const Json* nameJson = Member(j, "name");
        if (!nameJson) {
            Problem({_file, nullptr, fallbackPath}, "object without a \"name\"");
        } else if (!nameJson->is_string() || nameJson->get_ref<const std::string&>().empty() ||
                   nameJson->get_ref<const std::string&>().find('/') != std::string::npos) {
            Problem({_file, nullptr, fallbackPath},
                    "\"name\" must be a non-empty string without \"/\"");
        } else {
            name = nameJson->get<std::string>();
        }
        auto object = std::make_unique<GameObject>(name);
        GameObject* raw = object.get();
        // Built detached, so its path is put together here rather than asked of it.
        const std::string path = parentPath + "/" + name;
        const Place here{_file, nullptr, path};

        // The two are only noted in the loop and applied after it. That way giving both is noticed
        // whatever their order in the file, and "rotation" is then the one used.
        const Json* rotation = nullptr;
        const Json* euler = nullptr;
        for (const auto& [key, value] : j.items()) {
            if (key == "name") continue;
            if (key == "active") {
                if (value.is_boolean())
                    raw->SetActive(value.get<bool>());
                else
                    Problem(here, "\"active\" must be true or false");
            } else if (key == "position" || key == "scale") {
                Vector3& target = key == "position" ? raw->transform().localPosition
                                                    : raw->transform().localScale;
                if (auto read = FieldTraits<Vector3>::FromJson(target, value, *this); !read)
                    Problem(here, Quoted(key) + ": " + read.Error().problem);
            } else if (key == "rotation") {
                rotation = &value;
            } else if (key == "euler") {
                euler = &value;
            } else if (key == "components") {
                // Creates the components and queues their fields; nothing is bound until BindAll.
                BuildComponents(value, *raw, path);
            } else if (key == "children") {
                // Children come after the components are read, whatever the key order.
            } else {
                Problem(here, "unknown key " + Quoted(key));
            }
        }
        if (rotation && euler) Problem(here, "give \"rotation\" or \"euler\", not both");
        if (rotation) {
            if (auto read = ReadRotation(*rotation, raw->transform().localRotation); !read)
                Problem(here, "\"rotation\": " + read.Error().problem);
        } else if (euler) {
            Vector3 degrees;
            if (auto read = FieldTraits<Vector3>::FromJson(degrees, *euler, *this); !read)
                Problem(here, "\"euler\": " + read.Error().problem);
            else
                raw->transform().localRotation = FromEuler(degrees);
        }
        // Each child goes through Build one level deeper. A child that comes back null has had its
        // problem line and is left out, and its siblings keep their own index in their fallback
        // paths.
        if (const Json* children = Member(j, "children")) {
            if (!children->is_array()) {
                Problem(here, "\"children\" must be an array of objects");
            } else {
                for (std::size_t i = 0; i < children->size(); ++i) {
                    auto child = Build((*children)[i], path, i, depth + 1);
                    if (child) raw->AddChild(std::move(child));
                }
            }
        }
        return object;
    }

    // Binds every component's fields, in document order.
    void BindAll();

    // Has to come before BindAll, because FindObject starts from these pointers. They are not
    // owned, so the caller keeps the objects alive while fields are bound. The indexes go because
    // they describe the earlier lists.
    void SetRoots(std::vector<GameObject*> roots) {
        _roots = std::move(roots);
        _indexes.clear();
    }
    // Where the field being bound is, for problems found while its path is looked up.
    void SetBinding(const Place& place) { _binding = place; }

    // FieldContext.
    GameObject* FindObject(std::string_view path) override;
    Template FindTemplate(std::string_view name) override { return _pack.FindTemplate(name); }

  protected:
    std::shared_ptr<const void> LoadAssetOfType(std::type_index type,
                                                std::string_view path) override {
        return _pack.LoadAsset(type, path);
    }

  public:
    void Problem(const Place& place, std::string_view what) { _pack.AddProblem(place.Line(what)); }

  private:
    // A component waiting for BindAll. The two JSON pointers reach into the parsed file, so that
    // tree must stay loaded and unchanged until binding is over. Either is null when there is
    // nothing to apply.
    struct Pending {
        Component* component;
        const Json* fields;
        const Json* enabled;
    };

    void BuildComponents(const Json& list, GameObject& object, const std::string& path) {
        const Place here{_file, nullptr, path};
        if (!list.is_array()) {
            Problem(here, "\"components\" must be an array");
            return;
        }
        // A broken entry gets a problem line and is skipped; the entries after it are still read.
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Json& entry = list[i];
            const std::string which = "components[" + std::to_string(i) + "]";
            if (!entry.is_object()) {
                Problem(here, which + ": expected {\"type\": ...}, got " +
                                  std::string(entry.type_name()));
                continue;
            }
            const Json* type = Member(entry, "type");
            if (!type || !type->is_string()) {
                Problem(here, which + ": a component needs a \"type\"");
                continue;
            }
            const std::string& typeName = type->get_ref<const std::string&>();
            const Place at{_file, nullptr, path, typeName};
            // An unknown key is reported; the component still loads.
            for (const auto& [key, value] : entry.items())
                if (key != "type" && key != "enabled" && key != "fields")
                    Problem(at, "unknown key " + Quoted(key));
            auto component = _types.Create(typeName);
            if (!component) {
                Problem(at, "unknown component type");
                continue;
            }
            // The registry creates data assets as well as components, so the kind has to be
            // checked before the object takes it.
            if (dynamic_cast<DataAsset*>(component.get())) {
                Problem(at, "a data asset type cannot be put on an object");
                continue;
            }
            const Json* fields = Member(entry, "fields");
            if (fields && !fields->is_object()) {
                Problem(at, "\"fields\" must be an object");
                // Treated as absent from here on, so the component is still added and keeps its
                // default values.
                fields = nullptr;
            }
            // The object takes ownership here and the queue keeps a plain pointer. An object's
            // components are queued before those of its children, which makes binding follow the
            // tree from the top down.
            Component* added = object.AddComponent(std::move(component));
            _pending.push_back({added, fields, Member(entry, "enabled")});
        }
    }

    // Follows `rest` down from `from`, one child name at a time; `full` is the path as written,
    // used for messages only.
    GameObject* Walk(GameObject* from, std::string_view rest, std::string_view full);

    // The first of `list` named `name`, and how many are. A long list is looked up in an
    // index made on first use, so that binding many references among many siblings
    // stays linear; the tree does not change while its fields are bound.
    struct Named {
        GameObject* first = nullptr;
        int count = 0;
    };
    template <class List>
    Named Lookup(const void* owner, const List& list, std::string_view name);

    ContentPack& _pack;
    const TypeRegistry& _types;
    std::string_view _file;
    PathBase _base;
    std::vector<GameObject*> _roots;
    std::vector<Pending> _pending;
    Place _binding;  // where the field being bound is, for problems found while looking
    // Keyed by the address of the parent object, or of the builder itself for the scene's roots.
    // Short lists never get an entry.
    std::map<const void*, std::map<std::string, Named, std::less<>>> _indexes;
};

template <class List>
TreeBuilder::Named TreeBuilder::Lookup(const void* owner, const List& list, std::string_view name) {
    constexpr std::size_t SCANNED = 16;  // shorter lists are read through
    Named found;
    if (list.size() <= SCANNED) {
        // Counts on after the first match, because callers report a name that occurs more than
        // once.
        for (const auto& entry : list)
            if (entry->name() == name && found.count++ == 0) found.first = &*entry;
        return found;
    }
    auto [index, made] = _indexes.try_emplace(owner);
    // Only a newly made index reads the list, so each later lookup among the same siblings is one
    // map search. An object added after that would not be found.
    if (made)
        for (const auto& entry : list) {
            Named& named = index->second[entry->name()];
            if (named.count++ == 0) named.first = &*entry;
        }
    auto it = index->second.find(name);
    // An unknown name gives a null pointer and a count of 0.
    return it == index->second.end() ? found : it->second;
}

// Reads one component's fields from JSON through its field table.
class Binder final : public Describer {
  public:
    Binder(TreeBuilder& builder, const Json* fields, Place place)
        : _builder(builder), _fields(fields), _place(place) {}

    bool sawEnabled = false;

  protected:
    // A field that the JSON lacks is left as it is, so the component's default stands. The name
    // counts as matched before its value is read, so a bad value is reported once and not again as
    // an unknown field.
    void OnField(std::string_view name, FieldAccess& field) override {
        if (name == "enabled") sawEnabled = true;
        if (!_fields) return;
        auto it = _fields->find(name);
        if (it == _fields->end()) return;
        _matched.insert(std::string(name));
        Place at = _place;
        at.field = name;
        // Set before the value is read, because reading it may look up an object path, and an
        // ambiguous path is reported at this place.
        _builder.SetBinding(at);
        if (auto bound = field.FromJson(*it, _builder); !bound)
            _builder.Problem(at, bound.Error().problem);
        _builder.SetBinding(_place);
    }
    // Marks the name as matched, so that ReportUnknown does not add a second line for the same
    // key.
    void OnState(std::string_view name, FieldAccess&) override {
        if (!_fields || !_fields->contains(name)) return;
        _matched.insert(std::string(name));
        Place at = _place;
        at.field = name;
        _builder.Problem(at, "the behaviour's own state; content cannot set it");
    }

  public:
    // Has to run after Describe has gone through the component's fields; before that, each key
    // would look unknown.
    void ReportUnknown() {
        if (!_fields) return;
        for (const auto& [key, value] : _fields->items())
            if (!_matched.contains(key)) _builder.Problem(_place, "no field named " + Quoted(key));
    }

  private:
    TreeBuilder& _builder;
    const Json* _fields;
    Place _place;
    std::set<std::string, std::less<>> _matched;
};

// The "enabled" switch of a component that has no field of that name.
class EnabledSetter final : public Describer {
  public:
    explicit EnabledSetter(bool value) : _value(value) {}
    bool found = false;

  protected:
    // Passes the switch through the field's own JSON reading, so `found` becomes true only if a
    // field named "enabled" accepts a boolean. Once it has, further fields are ignored.
    void OnField(std::string_view name, FieldAccess& field) override {
        if (name != "enabled" || found) return;
        FieldContextNone none;
        found = field.FromJson(Json(_value), none).Ok();
    }

  private:
    // FromJson needs a context, but a plain boolean has no object to look up, so this one finds
    // nothing.
    struct FieldContextNone final : FieldContext {
        GameObject* FindObject(std::string_view) override { return nullptr; }
    };
    bool _value;
};

// Goes through the queue in the order it was filled. The fields of a component come first and the
// entry's own "enabled" second, so the switch beats a field of the same name inside "fields".
void TreeBuilder::BindAll() {
    for (const Pending& p : _pending) {
        const GameObject* object = p.component->gameObject();
        const std::string_view type = p.component->TypeName();
        const Place place{_file, object, {}, type};
        Binder binder(*this, p.fields, place);
        p.component->Describe(binder);
        binder.ReportUnknown();
        if (p.enabled) {
            if (!p.enabled->is_boolean()) {
                Problem(place, "\"enabled\" must be true or false");
            } else if (auto* behaviour = dynamic_cast<Behaviour*>(p.component)) {
                behaviour->SetEnabled(p.enabled->get<bool>());
            } else {
                // A component that is not a Behaviour is described a second time, in search of an
                // "enabled" field to set.
                EnabledSetter setter(p.enabled->get<bool>());
                p.component->Describe(setter);
                if (!setter.found) Problem(place, "this component cannot be switched off");
            }
        }
    }
    // Drops the pointer and the views of the last place bound, which may not live as long as the
    // builder.
    _binding = {};
}

// Takes one step per pass: "Panel/Icon" looks for Panel among the children of `from`, then for
// Icon among Panel's. A step that is not found ends the loop with null, and an empty `rest` gives
// `from` itself.
GameObject* TreeBuilder::Walk(GameObject* from, std::string_view rest, std::string_view full) {
    GameObject* at = from;
    while (at && !rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view step = rest.substr(0, slash);
        const Named named = Lookup(at, at->children(), step);
        GameObject* next = named.first;
        const int matches = named.count;
        // A name shared by siblings is a problem line, not a failure; the walk goes on with the
        // first of them.
        if (matches > 1)
            Problem(_binding, "path " + Quoted(full) + " is ambiguous: " + at->Path() + " has " +
                                  std::to_string(matches) + " children named " + Quoted(step) +
                                  " (the first is used)");
        at = next;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // Without this test a trailing slash would be ignored and "A/" would pass for "A".
        if (slash != std::string_view::npos && rest.empty()) return nullptr;  // "A/"
    }
    return at;
}

// Gives null for a path that names nothing. Within a template whose root is Root, "Panel/Icon" and
// "/Root/Panel/Icon" reach the same object, and an empty path or "." is the root. In a scene the
// path has to start with a slash and the name of a root.
GameObject* TreeBuilder::FindObject(std::string_view path) {
    if (_base == PathBase::TemplateRoot) {
        // Without roots, as for a data asset, no path can resolve.
        if (_roots.empty()) return nullptr;
        GameObject* root = _roots.front();
        if (path.empty() || path == ".") return root;
        if (path.front() == '/') {
            // The root's own path works too: "/Root/Panel".
            path.remove_prefix(1);
            std::size_t slash = path.find('/');
            if (path.substr(0, slash) != root->name()) return nullptr;
            if (slash == std::string_view::npos) return root;
            return Walk(root, path.substr(slash + 1), path);
        }
        return Walk(root, path, path);
    }
    // A scene has no single starting point, so a relative path names nothing here, and neither
    // does a lone slash.
    if (path.size() < 2 || path.front() != '/') return nullptr;
    std::string_view rest = path.substr(1);
    std::size_t slash = rest.find('/');
    std::string_view rootName = rest.substr(0, slash);
    // The roots have no parent whose address could key their index, so the builder's own address
    // serves.
    const Named named = Lookup(this, _roots, rootName);
    GameObject* root = named.first;
    const int matches = named.count;
    if (matches > 1)
        Problem(_binding, "path " + Quoted(path) + " is ambiguous: " + std::to_string(matches) +
                              " roots named " + Quoted(rootName) + " (the first is used)");
    if (!root || slash == std::string_view::npos) return root;
    return Walk(root, rest.substr(slash + 1), path);
}

// Checks a built tree with every component's own CheckContent hook.
void CheckTree(const GameObject& object, std::string_view file, ContentPack& pack) {
    for (const auto& component : object.components()) {
        // Fresh lists for each component, so that each line is reported under the component that
        // gave it.
        std::vector<std::string> found, warnings;
        component->CheckContent(found);
        component->CheckContentWarnings(warnings);
        const Place place{file, &object, {}, component->TypeName()};
        for (const auto& line : found)
            pack.AddProblem(place.Line(line));
        for (const auto& line : warnings)
            pack.AddWarning(place.Line(line));
    }
    for (const auto& child : object.children())
        CheckTree(*child, file, pack);
}

}  // namespace

// Reads no files: until Load has run, the pack knows of no scene, template or data asset.
ContentPack::ContentPack(Backend& backend, TypeRegistry types)
    : _backend(backend), _types(std::move(types)), _resources(backend), _sink(Log::Line) {}

ContentPack::~ContentPack() = default;

// Only the presence of pack.json counts; its content is not looked at.
bool ContentPack::IsContentPack(Backend& backend) {
    return backend.ReadPackFile("pack.json").has_value();
}

// Keeps each distinct line once, in the order of first appearance. A scene that is built again
// finds the same problems again, and they are dropped here.
void ContentPack::AddProblem(std::string line) {
    if (_seen.insert(line).second) _problems.push_back(std::move(line));
}

// Kept apart from the problems, with a duplicate set of its own; ReportNew does not pass warnings
// on.
void ContentPack::AddWarning(std::string line) {
    if (_seenWarnings.insert(line).second) _warnings.push_back(std::move(line));
}

// _reported counts the lines already handled: with five problems of which three were sent, the
// last two go out now. Without a sink the count still moves on, so those lines are passed over.
void ContentPack::ReportNew() {
    for (; _reported < _problems.size(); ++_reported)
        if (_sink) _sink(_problems[_reported]);
}

void ContentPack::Load() {
    LoadFolder("scenes", _scenes);
    LoadFolder("templates", _templates);
    LoadFolder("data", _data);
}

// Parses a scene ahead of time, so that BuildScene finds the tree ready. An unknown name is
// ignored, and problems found here wait for the next ReportNew.
void ContentPack::Prepare(std::string_view name) {
    if (auto it = _scenes.find(name); it != _scenes.end()) Parse(it->second);
}

void ContentPack::LoadFolder(std::string_view folder, Files& into) {
    for (const std::string& file : _backend.ListPackFolder(folder)) {
        // The size test also skips a file called just ".json", which would leave an empty name.
        if (file.size() <= JSON_EXTENSION.size() || !file.ends_with(JSON_EXTENSION)) continue;
        const std::string name = file.substr(0, file.size() - JSON_EXTENSION.size());
        // The name is the file name without its extension, so "scenes/Menu.json" is the scene
        // "Menu". A name listed again replaces its entry with an unparsed one.
        into.insert_or_assign(name, File{std::string(folder) + "/" + file, std::nullopt});
    }
}

// Keeps the tree in the File, a null one after a failure, so a file is read once until its json is
// reset. The reference returned, and pointers into the tree, are good only until that reset.
const Json& ContentPack::Parse(File& file) {
    if (!file.json) {
        if (auto text = _backend.ReadPackFile(file.path)) {
            file.json = ParseFile(file.path, *text, *this);
        } else {
            // A file above its size cap has had its line from the read.
            auto open = _backend.OpenPackFile(file.path);
            if (!open || open->size() <= PackFileCap(file.path))
                AddProblem(file.path + ": cannot be read");
            file.json = Json(nullptr);
        }
    }
    return *file.json;
}

namespace {
template <class Files>
std::vector<std::string> Names(const Files& files) {
    std::vector<std::string> names;
    for (const auto& [name, file] : files)
        names.push_back(name);
    return names;
}
}  // namespace

std::vector<std::string> ContentPack::SceneNames() const {
    return Names(_scenes);
}
std::vector<std::string> ContentPack::TemplateNames() const {
    return Names(_templates);
}
std::vector<std::string> ContentPack::DataNames() const {
    return Names(_data);
}
bool ContentPack::HasScene(std::string_view name) const {
    return _scenes.find(name) != _scenes.end();
}

// Builds a new set of objects on each call and hands them to the caller. An unknown name gives an
// empty list without a problem line; a root that cannot be built is left out while the others are
// kept.
std::vector<std::unique_ptr<GameObject>> ContentPack::BuildScene(std::string_view name) {
    std::vector<std::unique_ptr<GameObject>> roots;
    auto it = _scenes.find(name);
    if (it == _scenes.end()) return roots;
    File& file = it->second;
    const Json& json = Parse(file);
    try {
        const Json* objects = json.is_object() ? Member(json, "objects") : nullptr;
        if (json.is_null()) {
            // Reported as it was read.
        } else if (!objects || !objects->is_array()) {
            AddProblem(file.path + ": expected {\"objects\": [...]}");
        } else {
            for (const auto& [key, value] : json.items())
                if (key != "objects") AddProblem(file.path + ": unknown key " + Quoted(key));
            TreeBuilder builder(*this, _types, file.path, PathBase::SceneRoots);
            std::vector<GameObject*> raw;
            for (std::size_t i = 0; i < objects->size(); ++i)
                if (auto root = builder.Build((*objects)[i], {}, i)) {
                    raw.push_back(root.get());
                    roots.push_back(std::move(root));
                }
            // All roots must exist before the first field is bound: a component under /A may name
            // "/B/Icon", although B comes later in the file.
            builder.SetRoots(std::move(raw));
            builder.BindAll();
        }
    } catch (const std::exception& e) {
        // Roots finished before the exception are still returned, possibly with fields unbound.
        AddProblem(file.path + ": could not be built: " + e.what());
    }
    // Parsed, a scene's file takes ten times its size: only the last scene built keeps
    // its parse (a scene built again and again reads it once), any other is parsed again
    // when it comes back, which costs less than holding every scene visited.
    if (_lastScene != &file) {
        // Done after the build, when the builder whose queue pointed into a parsed tree is gone.
        if (_lastScene) _lastScene->json.reset();
        _lastScene = &file;
    }
    ReportNew();
    return roots;
}

// Builds a template on first request and gives out the same shared tree afterwards. A name without
// a file gives an empty Template, with no problem line from here.
Template ContentPack::FindTemplate(std::string_view name) {
    if (auto built = _builtTemplates.find(name); built != _builtTemplates.end())
        return built->second;
    auto it = _templates.find(name);
    if (it == _templates.end()) return {};
    File& file = it->second;
    const std::string guard = "template " + std::string(name);
    // Binding a field may ask for another template and come back here before this one is finished,
    // as when A names B and B names A. The prefix in the guard keeps a template apart from a data
    // asset of the same name.
    if (_building.contains(guard)) {
        AddProblem(file.path + ": the template contains itself (through a field that names it)");
        return {};
    }
    _building.insert(guard);
    Template result;
    try {
        const Json& json = Parse(file);
        const Json* root = json.is_object() ? Member(json, "root") : nullptr;
        if (json.is_null()) {
            // Reported as it was read.
        } else if (!root) {
            AddProblem(file.path + ": expected {\"root\": {...}}");
        } else {
            for (const auto& [key, value] : json.items())
                if (key != "root") AddProblem(file.path + ": unknown key " + Quoted(key));
            TreeBuilder builder(*this, _types, file.path, PathBase::TemplateRoot);
            if (auto object = builder.Build(*root, {}, 0)) {
                // The single root is where relative paths start, so it has to be set before any
                // field is bound.
                builder.SetRoots({object.get()});
                builder.BindAll();
                // Shared as const only now, since binding has to change the tree first.
                result = Template(std::string(name),
                                  std::shared_ptr<const GameObject>(std::move(object)));
            }
        }
    } catch (const std::exception& e) {
        AddProblem(file.path + ": could not be built: " + e.what());
    }
    // Reached after a caught exception too; otherwise the name would stay marked as being built
    // and later requests would be taken for a cycle.
    _building.erase(guard);
    // A template that failed is remembered as empty, so it is not built again, and its
    // file is not read again either.
    _builtTemplates.emplace(std::string(name), result);
    file.json.reset();
    return result;
}

// The cache holds weak pointers: while someone keeps the asset, others get the same one. Once the
// last owner lets go, the next request builds it again from the parsed JSON, which stays in the
// File.
std::shared_ptr<const DataAsset> ContentPack::FindData(std::string_view name) {
    if (auto built = _builtData.find(name); built != _builtData.end())
        if (auto alive = built->second.lock()) return alive;
    auto it = _data.find(name);
    if (it == _data.end()) return nullptr;
    const std::string guard = "data " + std::string(name);
    if (_building.contains(guard)) {
        AddProblem(it->second.path +
                   ": the data asset contains itself (through a field that names it)");
        return nullptr;
    }
    _building.insert(guard);
    std::shared_ptr<const DataAsset> asset;
    try {
        if (const Json& json = Parse(it->second); !json.is_null())
            asset = BuildData(it->second, json, name);
    } catch (const std::exception& e) {
        AddProblem(it->second.path + ": could not be built: " + e.what());
    }
    _building.erase(guard);
    // A failure is not remembered, unlike a template's, so the next request tries again;
    // AddProblem drops the lines it repeats.
    if (asset) _builtData.insert_or_assign(std::string(name), asset);
    return asset;
}

// Creates the asset and binds its fields at once, with no queue, as there is no tree to wait for.
// A missing, unknown or unsuitable type gives null, while a bad field only adds a line and the
// asset is still returned.
std::shared_ptr<const DataAsset> ContentPack::BuildData(const File& file, const Json& j,
                                                        std::string_view name) {
    const Json* type = j.is_object() ? Member(j, "type") : nullptr;
    if (!type || !type->is_string()) {
        AddProblem(file.path + ": expected {\"type\": \"...\", \"fields\": {...}}");
        return nullptr;
    }
    const std::string& typeName = type->get_ref<const std::string&>();
    for (const auto& [key, value] : j.items())
        if (key != "type" && key != "fields")
            AddProblem(file.path + ": unknown key " + Quoted(key));
    const Place place{file.path, nullptr, {}, {}, typeName};
    auto component = _types.Create(typeName);
    if (!component) {
        AddProblem(place.Line("unknown data asset type"));
        return nullptr;
    }
    auto* raw = dynamic_cast<DataAsset*>(component.get());
    if (!raw) {
        AddProblem(place.Line("a component type, not a data asset type"));
        return nullptr;
    }
    // Ownership passes from the unique_ptr to the shared_ptr. It is released only after the cast
    // has succeeded, so an instance of the wrong type is still freed by `component`.
    component.release();
    std::shared_ptr<DataAsset> asset(raw);
    asset->_assetName = std::string(name);
    const Json* fields = Member(j, "fields");
    if (fields && !fields->is_object()) {
        AddProblem(place.Line("\"fields\" must be an object"));
        fields = nullptr;
    }
    // A data asset has no objects: every object path in it names nothing.
    TreeBuilder context(*this, _types, file.path, PathBase::TemplateRoot);
    Binder binder(context, fields, place);
    asset->Describe(binder);
    binder.ReportUnknown();
    return asset;
}

// The one entry point for fields that name an asset. The result is typeless, so `type` alone
// decides what the pointer refers to. A type not handled below, or a load that fails, gives null
// and is not cached.
std::shared_ptr<const void> ContentPack::LoadAsset(std::type_index type, std::string_view path) {
    // Data assets go by name and not by path, so they branch off before the path check and use
    // their own cache.
    if (type == typeid(DataAsset)) return FindData(path);
    if (!IsSafeRelativePath(path)) return nullptr;
    // The type is part of the key because one path may be requested as two types, and a cached
    // pointer to one must not be returned as the other.
    std::string key = std::string(type.name()) + ":" + std::string(path);
    // The entries are weak, so the cache does not keep an asset in memory; an expired one is
    // loaded again and its entry replaced.
    if (auto cached = _assets.find(key); cached != _assets.end())
        if (auto alive = cached->second.lock()) return alive;
    std::shared_ptr<const void> asset;
    if (type == typeid(AudioClip)) {
        asset = _resources.LoadClip(path);
    } else if (type == typeid(Picture)) {
        asset = _resources.LoadPicture(path);
    } else if (type == typeid(Mesh)) {
        asset = _resources.LoadMesh(path);
    } else if (type == typeid(TextAsset)) {
        if (auto text = _resources.LoadText(path))
            asset = std::make_shared<const TextAsset>(TextAsset{std::string(path), *text});
    }
    if (asset) _assets.insert_or_assign(std::move(key), asset);
    return asset;
}

// Builds everything the pack lists, so that parse and binding problems turn up, then runs the
// content hooks on each result.
void ContentPack::Check() {
    for (const auto& [name, file] : _scenes) {
        // These objects exist for the check only and are destroyed before the next scene is built.
        auto roots = BuildScene(name);
        for (const auto& root : roots)
            CheckTree(*root, file.path, *this);
    }
    for (const auto& [name, file] : _templates)
        if (Template t = FindTemplate(name)) CheckTree(*t.root(), file.path, *this);
    for (const auto& [name, file] : _data)
        if (auto asset = FindData(name)) {
            std::vector<std::string> found, warnings;
            asset->CheckContent(found);
            asset->CheckContentWarnings(warnings);
            const Place place{file.path, nullptr, {}, {}, asset->TypeName()};
            for (const auto& line : found)
                AddProblem(place.Line(line));
            for (const auto& line : warnings)
                AddWarning(place.Line(line));
        }
    // BuildScene sends its own lines, but those of the last scene's hooks, the templates and the
    // data are still waiting here.
    ReportNew();
}

void ContentPack::RegisterScenes(const std::shared_ptr<ContentPack>& pack, Runtime& runtime) {
    // Each factory holds a shared pointer, so the pack lives at least as long as the runtime keeps
    // one of them. The name is captured by copy because the list it comes from is a temporary.
    for (const std::string& name : pack->SceneNames())
        runtime.RegisterScene(name, [pack, name] { return pack->BuildScene(name); });
}

}  // namespace pw
