// pw-voice-check: how well an independent recogniser understands every voice clip of the
// built pack (see voice_check.h).
//
//   pw-voice-check --content DIR --pack DIR --work DIR [--jobs N]
//
// Prints the word error rate of each voice and the twenty worst clips. Exits 0 when
// every voice's sentences are under the goal, 1 when one is not or the check failed,
// 2 for bad arguments.
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "voice_check.h"

int main(int argc, char** argv) {
    using namespace pw::content;
    VoiceCheckOptions options;
#ifdef PW_POCKETSPHINX
    options.recogniser = PW_POCKETSPHINX;
#endif
#ifdef PW_SPHINX_MODEL
    options.model = PW_SPHINX_MODEL;
#endif
#ifdef PW_SOX
    options.sox = PW_SOX;
#endif
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string_view flag = argv[i];
        if (flag == "--content")
            options.contentDir = argv[i + 1];
        else if (flag == "--pack")
            options.packDir = argv[i + 1];
        else if (flag == "--work")
            options.workDir = argv[i + 1];
        else if (flag == "--jobs")
            options.jobs = std::atoi(argv[i + 1]);
        else {
            std::fprintf(stderr, "pw-voice-check: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    if (argc % 2 == 0 || options.contentDir.empty() || options.packDir.empty() ||
        options.workDir.empty()) {
        std::fprintf(stderr,
                     "usage: pw-voice-check --content DIR --pack DIR --work DIR [--jobs N]\n");
        return 2;
    }
    Result<std::vector<CheckedClip>> checked = CheckVoices(options);
    if (!checked.Ok()) {
        std::fprintf(stderr, "%s\n", checked.Error().Line().c_str());
        return 1;
    }
    bool met = false;
    std::fputs(VoiceReport(checked.Value(), 20, met).c_str(), stdout);
    return met ? 0 : 1;
}
