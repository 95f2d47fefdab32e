#include "app_types.h"

#include "app_host.h"
#include "grownups/grownups.h"
#include "platform/res/content_pack.h"
#include "registered_types.h"
#include "say_it/say_it_watch.h"

namespace pw {

void RegisterAllTypes(TypeRegistry& registry) {
    RegisterEachTypeSet(registry);
}

std::shared_ptr<ContentPack> PrepareContentPack(Backend& backend, std::string_view firstScene) {
    if (!ContentPack::IsContentPack(backend)) return nullptr;
    TypeRegistry types;
    RegisterAllTypes(types);
    auto pack = std::make_shared<ContentPack>(backend, std::move(types));
    pack->Load();
    pack->Prepare(firstScene);
    return pack;
}

void StartApp(AppHost& host, const std::shared_ptr<ContentPack>& pack) {
    host.RegisterScenes(pack);
    // The grown-ups' corner's progress, subtitles and slower voice, from the first scene on.
    AttachGrownUps(host.runtime());
    // The record button on the screens that speak a line to say after.
    AttachSayItYourself(host.runtime());
}

}  // namespace pw
