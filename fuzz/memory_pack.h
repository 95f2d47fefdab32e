// A content pack held in memory, for fuzz targets that load real scenes without touching
// the disk: each file's bytes by its path in the pack; no data directory, no links.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"

namespace pw {

class MemoryBackend final : public Backend {
  public:
    std::map<std::string, std::string, std::less<>> files;

    std::optional<std::string> ReadPackFile(std::string_view path) override {
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    }
    std::vector<std::string> ListPackFolder(std::string_view folder) override {
        std::vector<std::string> names;
        const std::string prefix = std::string(folder) + "/";
        for (const auto& [path, bytes] : files)
            if (path.starts_with(prefix) && path.find('/', prefix.size()) == std::string::npos)
                names.push_back(path.substr(prefix.size()));
        return names;
    }
    std::filesystem::path DataDirectory() override { return "/nonexistent"; }
    void OpenUrl(std::string_view) override {}
};

}  // namespace pw
