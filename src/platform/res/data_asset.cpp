#include "platform/res/data_asset.h"

namespace pw {

// Data assets are shared by every field that names them, so nothing copies one; this
// exists only because every component type can be copied for templates, and no data
// asset is ever on a template's object.
std::unique_ptr<Component> DataAsset::Clone() const {
    return nullptr;
}

namespace detail {

std::string DataAssetTypeMismatch(const DataAsset& found, std::string_view wanted) {
    return "data asset \"" + found.assetName() + "\" is a " + std::string(found.TypeName()) +
           ", not a " + std::string(wanted);
}

}  // namespace detail

}  // namespace pw
