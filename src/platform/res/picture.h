// A picture: a PNG of the content pack, named by its resource path. The engine only
// needs its size and its nine-slice borders; the desktop backend decodes the pixels when
// it first draws it.
#pragma once

#include <memory>
#include <string>

#include "platform/core/describe.h"

namespace pw {

// Nine-slice borders in a picture's pixels. A picture with borders is drawn with its
// corners at their own size, its edges stretched along and its middle both ways, so a
// bubble or a panel of any proportions keeps round corners.
struct PictureBorders {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    bool operator==(const PictureBorders&) const = default;
};

struct Picture {
    std::string name;  // the resource path, without extension
    int width = 0;
    int height = 0;
    PictureBorders slice{};  // none unless the file carries them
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
