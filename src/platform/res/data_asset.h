// Data assets: content records that belong to no scene object, such as a course's
// weekly word sets. A data asset is the file data/NAME.json of the pack,
//
//   {"type": "WordsOfTheWeekData", "fields": {"weeklyWords": [...]}}
//
// and a field refers to it by NAME. A data asset type is a component type in all but
// placement: it names itself (TYPE), describes its fields, is added to the type registry
// like any component (registry.Add<WordsOfTheWeekData>()) and may check its content
// (CheckContent). It is never put on an object and never copied: every field that names
// it shares the one loaded instance, which is why fields hold it as
// std::shared_ptr<const T>.
#pragma once

#include <concepts>
#include <memory>
#include <string>

#include "platform/core/component.h"

namespace pw {

class DataAsset : public Component {
  public:
    // The name it was loaded under (its file name without ".json").
    const std::string& assetName() const { return _assetName; }

    std::unique_ptr<Component> Clone() const override;

  protected:
    DataAsset() = default;

  private:
    friend class ContentPack;
    std::string _assetName;
};

namespace detail {
std::string DataAssetTypeMismatch(const DataAsset& found, std::string_view wanted);
}

// A data asset field is written in content as the asset's name.
template <class T>
requires std::derived_from<T, DataAsset>
struct FieldTraits<std::shared_ptr<T>> {
    static Json ToJson(const std::shared_ptr<T>& v) {
        return v ? Json(v->assetName()) : Json(nullptr);
    }
    static Result<> FromJson(std::shared_ptr<T>& v, const Json& j, FieldContext& ctx) {
        if (j.is_null()) {
            v = nullptr;
            return {};
        }
        if (!j.is_string()) return Fail("expected the name of a data asset");
        auto asset = ctx.LoadAsset<DataAsset>(j.get<std::string>());
        if (!asset) return Fail("no data asset named \"" + j.get<std::string>() + "\"");
        auto typed = std::dynamic_pointer_cast<const std::remove_const_t<T>>(asset);
        if (!typed) return Fail(detail::DataAssetTypeMismatch(*asset, detail::TypeNameOf<T>()));
        v = std::const_pointer_cast<T>(typed);
        return {};
    }
};

}  // namespace pw
