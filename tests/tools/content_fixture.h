// A content directory of the test's own in a fresh temporary folder, built into a pack
// beside it with the fonts and programs the project was configured with.
#pragma once

#include <filesystem>
#include <string>

#include "build_options.h"
#include "failure.h"
#include "pack_builder.h"

namespace pw::content::testing {

class ContentFixture {
  public:
    ContentFixture();
    ~ContentFixture();
    ContentFixture(const ContentFixture&) = delete;
    ContentFixture& operator=(const ContentFixture&) = delete;

    // Writes a file under the content directory, creating its folders.
    void Write(const std::string& relative, const std::string& text) const;
    std::filesystem::path Content(const std::string& relative) const {
        return options.contentDir / relative;
    }
    std::filesystem::path Pack(const std::string& relative) const {
        return options.packDir / relative;
    }

    Result<BuildReport> Build() const { return BuildPack(options); }
    // The failure line of a build that must fail, or "built" when it did not.
    std::string FailureLine() const;

    std::filesystem::path root;
    BuildOptions options;
};

std::string ReadBytes(const std::filesystem::path& file);

}  // namespace pw::content::testing
