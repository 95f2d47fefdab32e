/*
 * Copies the paths compiled in as PW_ macros into a fresh BuildOptions; fields not assigned here
 * keep the defaults from the struct.
 */
#include "build_options.h"

namespace pw::content {

BuildOptions DefaultBuildOptions() {
    BuildOptions options;
    options.literacyFont = PW_LITERACY_FONT;
    options.emojiFont = PW_EMOJI_FONT;
    options.programs.flite = PW_FLITE;
    options.programs.sox = PW_SOX;
    options.programs.python = PW_PYTHON;
    options.programs.speaker = PW_SPEAKER;
    options.programs.voiceModels = PW_VOICE_MODELS;
    return options;
}

}  // namespace pw::content
