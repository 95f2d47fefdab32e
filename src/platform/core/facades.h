// Static facades over the current runtime, named as the behaviours use them: time,
// scene loading, the app (quit, version, links), random numbers and analytics. Each
// call goes to Runtime::Current(); calling one with no runtime running is a bug (an
// assert). Links are checked here, so that no backend opens anything but http, https
// and mailto.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace pw {

struct Time {
    static float DeltaTime();
    static double Elapsed();
    static long long FrameCount();
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);
    static int VSyncCount();
    static void SetVSyncCount(int count);
};

struct SceneManager {
    static void LoadScene(std::string_view name);
    static const std::string& ActiveSceneName();
};

struct Application {
    static void Quit();
    static const std::string& Version();
    // Opens a link in the system's browser through the backend; only http, https and
    // mailto links are opened, anything else writes a log line and opens nothing.
    static bool OpenURL(std::string_view url);
};

struct Random {
    // A uniformly drawn integer from [minInclusive, maxExclusive); minInclusive when the
    // range is empty.
    static int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    static void Seed(uint32_t seed);
};

struct Analytics {
    static void Send(std::string_view event);
};

}  // namespace pw
