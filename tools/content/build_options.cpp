/*
 * Takes the font and program defaults from macros and leaves the rest as BuildOptions initialises
 * it.
 */
#include "build_options.h"

namespace pw::content {

BuildOptions DefaultBuildOptions() {
    BuildOptions options;
    options.literacyFont = PW_LITERACY_FONT;
    options.emojiFont = PW_EMOJI_FONT;
    options.programs.flite = PW_FLITE;
    options.programs.sox = PW_SOX;
    return options;
}

}  // namespace pw::content
