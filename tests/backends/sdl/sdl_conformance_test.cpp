// The desktop backend against the backend contract, in a window on SDL's dummy driver.
#include "backends/backend_conformance.h"
#include "backends/sdl/sdl_backend.h"
#include "sdl_fixture.h"

namespace pw::test {
namespace {

struct SdlMaker {
    static std::unique_ptr<Backend> Open(const std::filesystem::path& pack,
                                         const std::filesystem::path& data) {
        SdlBackend::Config config;
        config.contentDir = pack;
        config.dataDir = data;
        config.links = LinkHandling::ReportOnly;
        auto opened = SdlBackend::Open(std::move(config));
        EXPECT_TRUE(opened) << (opened ? "" : opened.Error().Line());
        if (!opened) return nullptr;
        return std::move(opened.Value());
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Sdl, BackendConformance, SdlMaker);

}  // namespace
}  // namespace pw::test
