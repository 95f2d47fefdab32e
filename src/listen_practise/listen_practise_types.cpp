#include "listen_practise/listen_practise_types.h"

#include "listen_practise/listen_and_practise_menu.h"
#include "listen_practise/song_play.h"
#include "listen_practise/songs_controller.h"
#include "listen_practise/story_controller.h"
#include "platform/core/type_registry.h"

namespace pw {

void RegisterListenPractiseTypes(TypeRegistry& registry) {
    registry.Add<ListenAndPractiseMenu>();
    registry.Add<StoryController>();
    registry.Add<SongsController>();
    registry.Add<SongPlay>();
}

}  // namespace pw
