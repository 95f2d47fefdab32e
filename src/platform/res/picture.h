// A picture: a PNG of the content pack, named by its resource path. The engine only
// needs its size; the desktop backend decodes the pixels when it first draws it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/describe.h"

namespace pw {

struct Picture {
    std::string name;  // the resource path, without extension
    int width = 0;
    int height = 0;
};

using PictureRef = std::shared_ptr<const Picture>;

// A picture field is written in content as its resource path.
template <>
struct FieldTraits<PictureRef> {
    static Json ToJson(const PictureRef& v) { return v ? Json(v->name) : Json(nullptr); }
    static Result<> FromJson(PictureRef& v, const Json& j, FieldContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        if (!j.is_string()) return Fail("expected a picture's resource path");
        auto asset = ctx.LoadAsset<Picture>(j.get<std::string>());
        if (!asset) return Fail("no picture at \"" + j.get<std::string>() + "\"");
        v = std::move(asset);
        return {};
    }
};

}  // namespace pw
