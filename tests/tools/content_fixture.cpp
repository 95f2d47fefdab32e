/*
 * Gives each test its own folder tree to write sources into and build from, and deletes it when
 * the fixture goes.
 */
#include "content_fixture.h"

#include <unistd.h>

#include <atomic>
#include <fstream>
#include <sstream>

namespace pw::content::testing {

namespace fs = std::filesystem;

ContentFixture::ContentFixture() : options(DefaultBuildOptions()) {
    static std::atomic<int> counter = 0;
    // The process id separates test programs running at once, the counter fixtures alive together
    // in one.
    root = fs::temp_directory_path() /
           ("pw-content-test-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
    // Process ids are reused, so a killed run may have left this folder.
    fs::remove_all(root);
    options.contentDir = root / "content";
    options.packDir = root / "pack";
    options.cacheDir = root / "cache";
    options.jobs = 2;
    fs::create_directories(options.contentDir);
}

ContentFixture::~ContentFixture() {
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(root, ec);
}

void ContentFixture::Write(const std::string& relative, const std::string& text) const {
    const fs::path file = options.contentDir / relative;
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
}

std::string ContentFixture::FailureLine() const {
    // Runs a build of its own, so files an earlier build made may count as up to date.
    Result<BuildReport> built = Build();
    return built.Ok() ? "built" : built.Error().Line();
}

std::string ReadBytes(const fs::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

}  // namespace pw::content::testing
