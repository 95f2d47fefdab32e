// An audio clip: decoded samples, named by the resource path it was loaded from.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/describe.h"

namespace pw {

class AudioClip {
  public:
    std::string name;            // the resource path, without extension
    int sampleRate = 48000;      // frames per second
    int channels = 1;            // 1 or 2
    std::vector<float> samples;  // interleaved, -1 to 1

    long long frames() const {
        return channels ? static_cast<long long>(samples.size()) / channels : 0;
    }
    // Seconds.
    double length() const { return sampleRate ? static_cast<double>(frames()) / sampleRate : 0; }
};

using ClipRef = std::shared_ptr<const AudioClip>;

// A clip field is written in content as its resource path.
template <>
struct FieldTraits<ClipRef> {
    static Json ToJson(const ClipRef& v) { return v ? Json(v->name) : Json(nullptr); }
    static Result<> FromJson(ClipRef& v, const Json& j, FieldContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        if (!j.is_string()) return Fail("expected a clip's resource path");
        auto asset = ctx.LoadAsset<AudioClip>(j.get<std::string>());
        if (!asset) return Fail("no audio clip at \"" + j.get<std::string>() + "\"");
        v = std::move(asset);
        return {};
    }
};

}  // namespace pw
