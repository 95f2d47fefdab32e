/*
 * Tells whether the objects a tween is bound to still live, and runs callbacks so that what they
 * throw stops here.
 */
#include "platform/anim/playable.h"

#include <exception>
#include <string>

#include "platform/core/runtime.h"

namespace pw::detail {

bool Playable::Alive() const {
    // One expired lifetime is enough to end it; with none bound it counts as alive.
    for (const auto& life : lifetimes)
        if (life.expired()) return false;
    return true;
}

void RunCallback(const std::function<void()>& callback) {
    if (!callback) return;
    try {
        callback();
    } catch (const std::exception& e) {
        if (Runtime* rt = Runtime::Current())
            rt->ReportError(std::string("tween callback threw: ") + e.what());
    } catch (...) {
        if (Runtime* rt = Runtime::Current()) rt->ReportError("tween callback threw");
    }
}

}  // namespace pw::detail
