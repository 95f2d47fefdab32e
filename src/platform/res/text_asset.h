// A text resource of the pack (path + ".txt"), as a field holds it: the resource path
// and the text. A text field is written in content as its resource path.
#pragma once

#include <memory>
#include <string>

#include "platform/core/describe.h"

namespace pw {

struct TextAsset {
    std::string name;  // the resource path, without extension
    std::string text;
};

using TextRef = std::shared_ptr<const TextAsset>;

template <>
struct FieldTraits<TextRef> {
    static Json ToJson(const TextRef& v) { return v ? Json(v->name) : Json(nullptr); }
    static Result<> FromJson(TextRef& v, const Json& j, FieldContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        if (!j.is_string()) return Fail("expected a text resource's path");
        auto asset = ctx.LoadAsset<TextAsset>(j.get<std::string>());
        if (!asset) return Fail("no text resource at \"" + j.get<std::string>() + "\"");
        v = std::move(asset);
        return {};
    }
};

}  // namespace pw
