// The desktop's microphone on SDL's disk driver, which captures from a file of raw
// samples (SDL_DISKAUDIOFILEIN) at the pace a device would.
#include "backends/sdl/sdl_microphone.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "sdl_fixture.h"

namespace pw {
namespace {

namespace fs = std::filesystem;

TEST(SdlMicrophone, CapturesWhatTheDeviceHearsOnlyBetweenStartAndStop) {
    const fs::path input =
        fs::temp_directory_path() / ("pw-sdl-mic-" + std::to_string(getpid()) + ".raw");
    std::vector<float> heard(SdlMicrophone::RATE / 4);
    for (std::size_t i = 0; i < heard.size(); ++i)
        heard[i] =
            0.25f * static_cast<float>(std::sin(2 * 3.14159265 * 220 * static_cast<double>(i) /
                                                SdlMicrophone::RATE));
    std::ofstream(input, std::ios::binary)
        .write(reinterpret_cast<const char*>(heard.data()),
               static_cast<std::streamsize>(heard.size() * sizeof(float)));
    // Both must be set before Start opens the device, as SDL's disk driver reads them on opening.
    setenv("SDL_DISKAUDIOFILEIN", input.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "0", 1);  // as fast as the file gives

    auto mic = SdlMicrophone::Find();
    ASSERT_TRUE(mic);
    float none[16];
    EXPECT_EQ(mic->Read(none, 16), 0u);  // closed: nothing, and no device open
    mic->Start();
    ASSERT_EQ(mic->state(), MicrophoneState::Capturing) << mic->problem();
    std::vector<float> got;
    // One read may bring only part of the tone, so blocks are gathered until all of it is in.
    // Empty reads wait 1 ms, and the limit of 2000 tries turns a silent device into a failure
    // instead of an endless loop.
    for (int tries = 0; tries < 2000 && got.size() < heard.size(); ++tries) {
        float block[4096];
        const std::size_t n = mic->Read(block, std::size(block));
        got.insert(got.end(), block, block + n);
        if (n == 0) SDL_Delay(1);
    }
    // Has to end the test when too little came, as the loop below indexes got up to heard.size().
    ASSERT_GE(got.size(), heard.size());
    for (std::size_t i = 0; i < heard.size(); i += 997)
        EXPECT_NEAR(got[i], heard[i], 1e-6) << i;
    mic->Stop();
    EXPECT_EQ(mic->state(), MicrophoneState::Closed);
    EXPECT_EQ(mic->Read(none, 16), 0u);
    // The environment belongs to the whole process; left set, these would point the captures of
    // later tests at the file removed below.
    unsetenv("SDL_DISKAUDIODELAY");
    unsetenv("SDL_DISKAUDIOFILEIN");
    fs::remove(input);
}

}  // namespace
}  // namespace pw
