// Adds the UI's component types (and the camera that canvases draw through) to a type
// registry, for the content pack loader and the content checker.
#pragma once

namespace pw {

class TypeRegistry;

void RegisterUiTypes(TypeRegistry& registry);

}  // namespace pw
