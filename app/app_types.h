// Every component and data asset type that content can name: the engine's and each
// subsystem's. The app and the content checker register the same set, so that a pack
// the checker passes is a pack the app reads whole. The list is written by the build from
// every source folder that holds a LEAF_types.h, so a new subsystem needs no edit here.
#pragma once

#include <memory>
#include <string_view>

namespace pw {

class AppHost;
class Backend;
class ContentPack;
class TypeRegistry;

void RegisterAllTypes(TypeRegistry& registry);

// The backend's content pack with every type registered, listed, and `firstScene` parsed
// ahead; null when the backend holds no pack. It writes no log line.
std::shared_ptr<ContentPack> PrepareContentPack(Backend& backend, std::string_view firstScene);

// The app on a host, whatever the backend: the pack's scenes and the grown-ups' corner's
// progress and subtitles, from the first scene on.
void StartApp(AppHost& host, const std::shared_ptr<ContentPack>& pack);

}  // namespace pw
