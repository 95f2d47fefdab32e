/*
 * Turns the text by which a script names an object into that object, or into a message saying
 * which part failed. A path starting with `/` goes whole to the runtime's lookup. Otherwise the
 * first step is read as a field of a behaviour, whose JSON value gives an absolute path to look
 * up, and the remaining steps walk down from that object child by child.
 */
#include "runner/object_path.h"

#include <charconv>
#include <vector>

#include "platform/core/runtime.h"

namespace pw {

namespace {

// The views point into `s`, so the caller's text has to outlive them. Non-empty text gives at
// least one step; a trailing slash adds none, while `A.b//c` gives `A.b`, an empty step and `c`.
std::vector<std::string_view> SplitSteps(std::string_view s) {
    std::vector<std::string_view> steps;
    while (!s.empty()) {
        std::size_t slash = s.find('/');
        steps.push_back(s.substr(0, slash));
        if (slash == std::string_view::npos) break;
        s.remove_prefix(slash + 1);
    }
    return steps;
}

// The whole text has to be digits: `-1`, `3x` and a number too big for size_t all fail.
bool ParseIndex(std::string_view s, std::size_t& out) {
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

// The object a field's JSON names: references dump as absolute paths.
ObjectPathResult FromField(Runtime& rt, std::string_view head) {
    std::string text(head);
    std::size_t dot = head.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot + 1 == head.size())
        return {nullptr, "a path is /Root/Child or CLASS.field, not '" + text + "'"};
    std::string type(head.substr(0, dot));
    std::string_view field = head.substr(dot + 1);
    std::size_t index = 0;
    bool indexed = false;
    // In `Deck.cards[2]` the field is `cards[2]`, 8 long with the bracket at 5, so the index is
    // the 8 - 5 - 2 = 1 character from 6. Testing for the closing bracket first keeps that length
    // from going below zero.
    if (std::size_t open = field.find('['); open != std::string_view::npos) {
        if (field.back() != ']' ||
            !ParseIndex(field.substr(open + 1, field.size() - open - 2), index))
            return {nullptr, "bad index in '" + text + "'"};
        indexed = true;
        field = field.substr(0, open);
    }
    Behaviour* b = rt.FindBehaviour(type);
    if (!b) return {nullptr, "no live behaviour of class " + type};
    Json fields = FieldsToJson(*b);
    std::string name(field);
    if (!fields.contains(name)) return {nullptr, type + " has no field " + name};
    Json value = fields[name];
    if (indexed) {
        if (!value.is_array()) return {nullptr, type + "." + name + " is not an array"};
        if (index >= value.size())
            return {nullptr, text + " is past the end of " + type + "." + name + " (" +
                                 std::to_string(value.size()) + " elements)"};
        value = value[index];
    }
    if (value.is_null()) return {nullptr, text + " is empty"};
    if (!value.is_string() || value.get<std::string>().empty() ||
        value.get<std::string>()[0] != '/')
        return {nullptr, text + " does not refer to an object"};
    GameObject* o = rt.FindObject(value.get<std::string>());
    if (!o) return {nullptr, text + " refers to " + value.get<std::string>() + ", which is gone"};
    return {o, {}};
}

}  // namespace

ObjectPathResult ResolveObjectPath(Runtime& rt, std::string_view path) {
    if (path.empty()) return {nullptr, "an empty path"};
    if (path[0] == '/') {
        GameObject* o = rt.FindObject(path);
        if (!o) return {nullptr, "no object at " + std::string(path)};
        return {o, {}};
    }
    auto steps = SplitSteps(path);
    ObjectPathResult at = FromField(rt, steps[0]);
    // A failed first step leaves `object` null, which skips the walk and returns FromField's
    // message.
    for (std::size_t s = 1; s < steps.size() && at.object; ++s) {
        std::string_view step = steps[s];
        GameObject* next = nullptr;
        // A leading `#` means a position, so a child whose own name starts with `#` can only be
        // reached by its index.
        if (!step.empty() && step[0] == '#') {
            std::size_t k = 0;
            if (!ParseIndex(step.substr(1), k))
                return {nullptr,
                        "bad child step '" + std::string(step) + "' in " + std::string(path)};
            // An index past the last child leaves `next` null and gets the same message as a
            // missing name.
            if (k < at.object->childCount()) next = at.object->GetChild(k);
        } else {
            for (const auto& child : at.object->children())
                if (child->name() == step && !child->isDestroyed()) {
                    next = child.get();
                    break;
                }
        }
        if (!next)
            return {nullptr, at.object->Path() + " has no child " + std::string(step) + " (in " +
                                 std::string(path) + ")"};
        at.object = next;
    }
    return at;
}

}  // namespace pw
