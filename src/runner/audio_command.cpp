/*
 * Prints the state of the scene's audio sources, one line each: the command walks the runtime's
 * behaviours and AudioLine turns each source it finds into text.
 */
#include "runner/audio_command.h"

#include "platform/audio/audio_source.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "runner/script_runner.h"

namespace pw {

std::string AudioLine(const AudioSource& source) {
    const GameObject* object = source.gameObject();
    // A source with no object or no clip still gets its line, with nothing after `audio ` or
    // `clip=`.
    std::string line = "audio " + (object ? object->Path() : std::string());
    line += " clip=" + (source.clip() ? source.clip()->name : std::string());
    line += " time=" + FormatNumber(source.time());
    line += std::string(" playing=") + (source.isPlaying() ? "1" : "0");
    line += std::string(" mute=") + (source.mute ? "1" : "0");
    line += " volume=" + FormatNumber(source.volume);
    line += std::string(" loop=") + (source.loop ? "1" : "0");
    return line;
}

void RegisterAudioCommand(ScriptRunner& runner) {
    runner.AddCommand("audio", [](ScriptRunner& r, const ScriptCommand& cmd) -> std::string {
        if (!cmd.args.empty()) return "usage: audio";
        // The cast also picks out classes derived from AudioSource.
        for (Behaviour* b : r.host().runtime().Behaviours())
            if (auto* source = dynamic_cast<AudioSource*>(b)) r.Print(AudioLine(*source));
        return {};
    });
}

}  // namespace pw
