// The headless backend against the backend contract.
#include "backends/backend_conformance.h"
#include "backends/headless/headless_backend.h"
#include "platform/audio/audio_system.h"
#include "platform/core/runtime.h"

namespace pw::test {
namespace {

struct HeadlessMaker {
    static std::unique_ptr<Backend> Open(const std::filesystem::path& pack,
                                         const std::filesystem::path& data) {
        return std::make_unique<HeadlessBackend>(HeadlessBackend::Config{pack, data});
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Headless, BackendConformance, HeadlessMaker);

// No window, but the screens are laid out as a window of the given size would show them.
TEST(HeadlessBackend, GivesTheRuntimeTheScreenOfTheWindowSizeItIsGiven) {
    struct Case {
        int w, h;
        Vector2 screen;
    };
    for (const Case c : {Case{1280, 720, {1280, 720}}, Case{1024, 768, {1280, 960}},
                         Case{2560, 1080, {2560 / 1.5f, 720}}}) {
        HeadlessBackend backend({{}, {}, 1.0 / 60, c.w, c.h});
        Runtime rt;
        AudioSystem audio(rt);
        backend.Attach(rt, audio);
        EXPECT_FLOAT_EQ(rt.screenSize().x, c.screen.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(rt.screenSize().y, c.screen.y) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace pw::test
