#include "grownups/grownups.h"

#include <memory>

#include "grownups/progress_recorder.h"
#include "grownups/slower_voice.h"
#include "grownups/subtitles.h"
#include "platform/core/runtime.h"

namespace pw {

namespace {

struct Watchers {
    explicit Watchers(Runtime& runtime) : progress(runtime), subtitles(runtime) {}
    ProgressRecorder progress;
    Subtitles subtitles;
};

}  // namespace

void AttachGrownUps(Runtime& runtime) {
    static const int key = 0;
    // The runtime's slots go after its handles have stopped working, so the watchers'
    // subscriptions never reach a runtime that is going.
    runtime.Slot<std::shared_ptr<Watchers>>(&key, nullptr) = std::make_shared<Watchers>(runtime);
    SlowerVoice::Attach(runtime);
}

}  // namespace pw
