// The headless backend against the backend contract.
#include "backends/backend_conformance.h"
#include "backends/headless/headless_backend.h"

namespace pw::test {
namespace {

struct HeadlessMaker {
    static std::unique_ptr<Backend> Open(const std::filesystem::path& pack,
                                         const std::filesystem::path& data) {
        return std::make_unique<HeadlessBackend>(HeadlessBackend::Config{pack, data});
    }
};

INSTANTIATE_TYPED_TEST_SUITE_P(Headless, BackendConformance, HeadlessMaker);

}  // namespace
}  // namespace pw::test
