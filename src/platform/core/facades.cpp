/*
 * Forwards static calls to whichever runtime is current at the moment of the call; no runtime
 * pointer is kept between calls. The time, scene, quit, version and analytics calls pass straight
 * through, while link opening and the integer draw add logic of their own. Drawing and seeding
 * share the runtime's one generator, so a seed affects whatever else draws from it.
 */
#include "platform/core/facades.h"

#include <algorithm>
#include <cassert>
#include <cctype>

#include "platform/backend.h"
#include "platform/core/runtime.h"

namespace pw {

namespace {
// The assert is compiled out under NDEBUG, so a current runtime is a precondition of calling this.
Runtime& Rt() {
    Runtime* rt = Runtime::Current();
    assert(rt && "no runtime is running");
    return *rt;
}
}  // namespace

float Time::DeltaTime() {
    return Rt().time().deltaTime;
}
double Time::Elapsed() {
    return Rt().time().time;
}
long long Time::FrameCount() {
    return Rt().time().frameCount;
}
int Time::TargetFrameRate() {
    return Rt().time().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    Rt().time().targetFrameRate = fps;
}
int Time::VSyncCount() {
    return Rt().time().vSyncCount;
}
void Time::SetVSyncCount(int count) {
    Rt().time().vSyncCount = count;
}

void SceneManager::LoadScene(std::string_view name) {
    Rt().LoadScene(name);
}
const std::string& SceneManager::ActiveSceneName() {
    return Rt().sceneName();
}

void Application::Quit() {
    Rt().Quit();
}
const std::string& Application::Version() {
    return Rt().config().version;
}

bool Application::OpenURL(std::string_view url) {
    auto hasScheme = [&](std::string_view scheme) {
        // A bare scheme is refused: "mailto:" has 7 characters, so at least 8 are needed. This
        // also keeps url[i] in range below.
        if (url.size() <= scheme.size()) return false;
        for (std::size_t i = 0; i < scheme.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
        return true;
    };
    bool allowed = hasScheme("http://") || hasScheme("https://") || hasScheme("mailto:");
    // Control characters could smuggle a second argument or line into the opener.
    allowed = allowed && std::none_of(url.begin(), url.end(), [](char c) {
                  // Without the cast, bytes above 0x7f would be negative where char is signed, and
                  // UTF-8 text would count as control characters.
                  return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
              });
    if (!allowed) {
        Rt().log().Write("Link not opened: only http, https and mailto links are opened.");
        return false;
    }
    // With no backend the result is still true: it tells that the link was allowed, not that
    // something opened it.
    if (Backend* backend = Rt().services().backend) backend->OpenUrl(url);
    return true;
}

int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    // Unbiased: draw again while the value falls in the incomplete last bucket.
    const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(maxExclusive) - minInclusive);
    // The largest multiple of span up to 2^32. For span 10 the remainder is 6, so the limit is
    // 4294967290 and the six draws from there up are repeated; otherwise the results 0 to 5 would
    // come up slightly more often.
    const uint64_t limit = (uint64_t{1} << 32) - ((uint64_t{1} << 32) % span);
    uint64_t draw;
    do {
        draw = Rt().random()();
    } while (draw >= limit);
    // Added in 64 bits because the remainder alone may not fit an int32_t: -2147483648 plus
    // 4294967294 gives 2147483646.
    return static_cast<int32_t>(minInclusive + static_cast<int64_t>(draw % span));
}

void Random::Seed(uint32_t seed) {
    Rt().random().seed(seed);
}

void Analytics::Send(std::string_view event) {
    Rt().SendAnalytics(event);
}

}  // namespace pw
