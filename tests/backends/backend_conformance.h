// The backend contract's conformance suite (platform/backend.h): what every backend must
// do for the app host to run on it. A backend's tests instantiate it with a maker,
//
//   struct MyMaker {
//       // A backend on the pack folder `pack`, writing to `data`, that reports links
//       // and opens none.
//       static std::unique_ptr<Backend> Open(const std::filesystem::path& pack,
//                                            const std::filesystem::path& data);
//   };
//   INSTANTIATE_TYPED_TEST_SUITE_P(My, BackendConformance, MyMaker);
//
// and passes it with no device attached (a window on a dummy driver is fine).
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app_host.h"
#include "platform/backend.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace pw::test {

template <class Maker>
class BackendConformance : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        dir = fs::temp_directory_path() / ("pw-conformance-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(pack() / "texts" / "sub");
        fs::create_directories(pack() / "links");
        fs::create_directories(data());
        std::ofstream(pack() / "pack.json") << R"({"name": "conformance"})";
        std::ofstream(pack() / "texts" / "b.txt") << "b";
        std::ofstream(pack() / "texts" / "a.txt") << "alpha";
        std::ofstream(pack() / "texts" / "sub" / "c.txt") << "c";
        std::ofstream(dir / "outside.txt") << "outside";
        fs::create_symlink("../../outside.txt", pack() / "links" / "outside.txt");
        backend = Maker::Open(pack(), data());
        ASSERT_TRUE(backend);
    }
    void TearDown() override {
        backend.reset();
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path pack() const { return dir / "pack"; }
    std::filesystem::path data() const { return dir / "data"; }

    std::filesystem::path dir;
    std::unique_ptr<Backend> backend;
};

TYPED_TEST_SUITE_P(BackendConformance);

// Files: only regular files inside the pack are read; nothing else is.
TYPED_TEST_P(BackendConformance, PackFilesAreReadFromInsideThePackOnly) {
    Backend& b = *this->backend;
    EXPECT_EQ(b.ReadPackFile("texts/a.txt"), std::optional<std::string>("alpha"));
    for (const char* path : {"texts/missing.txt", "texts", "../outside.txt", "texts/../texts/a.txt",
                             "links/outside.txt", "/etc/hostname", ""})
        EXPECT_EQ(b.ReadPackFile(path), std::nullopt) << path;
    EXPECT_EQ(b.ReadPackFileStart("texts/a.txt", 3), std::optional<std::string>("alp"));
    EXPECT_EQ(b.ReadPackFileStart("texts/b.txt", 3), std::optional<std::string>("b"));
    EXPECT_EQ(b.ReadPackFileStart("../outside.txt", 3), std::nullopt);
    // Sorted, regular files only, nothing from outside the pack.
    EXPECT_EQ(b.ListPackFolder("texts"), (std::vector<std::string>{"a.txt", "b.txt"}));
    EXPECT_TRUE(b.ListPackFolder("nowhere").empty());
    EXPECT_TRUE(b.ListPackFolder("..").empty());
    // A backend may not keep files open; one that does reads the same bytes.
    if (auto file = b.OpenPackFile("texts/a.txt")) {
        EXPECT_EQ(file->size(), 5u);
        char part[3];
        ASSERT_TRUE(file->ReadAt(1, 3, part));
        EXPECT_EQ(std::string(part, 3), "lph");
        EXPECT_FALSE(file->ReadAt(4, 3, part));
    }
    EXPECT_EQ(b.OpenPackFile("links/outside.txt"), nullptr);
}

// Preferences and links: the data folder it was given, and links heard before anything.
TYPED_TEST_P(BackendConformance, WritesGoToItsDataFolderAndLinksAreHeardFirst) {
    Backend& b = *this->backend;
    EXPECT_EQ(b.DataDirectory(), this->data());
    std::vector<std::string> heard;
    b.onOpenUrl = [&heard](std::string_view url) { heard.emplace_back(url); };
    b.OpenUrl("https://example.org/a");
    EXPECT_EQ(heard, (std::vector<std::string>{"https://example.org/a"}));
}

// Frame, drawing, audio and camera: the app host runs frames on it with a screen to draw.
TYPED_TEST_P(BackendConformance, TheAppHostRunsFramesOnIt) {
    AppHost host(*this->backend, {});
    EXPECT_EQ(host.audio().clock(), this->backend->audioClock());
    auto canvas = std::make_unique<GameObject>("Canvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* panel = GameObject::Create("Panel", canvas.get());
    panel->AddComponent<RectTransform>()->sizeDelta = {200, 100};
    panel->AddComponent<Image>()->color = {0, 0, 1, 1};
    host.runtime().AddRoot(std::move(canvas));
    int asked = 0;
    this->backend->ShowCameraPicture([&asked]() -> std::optional<CameraBackdrop> {
        ++asked;
        return std::nullopt;
    });
    for (int i = 0; i < 3; ++i)
        host.RunFrame();
    this->backend->ShowCameraPicture({});
    host.RunFrame();
    EXPECT_EQ(host.runtime().time().frameCount, 4);
    EXPECT_GT(host.runtime().time().deltaTime, 0);
    EXPECT_GT(host.runtime().time().time, 0);
    EXPECT_FALSE(host.runtime().quitRequested());  // nothing closed it
    EXPECT_LE(asked, 3);
}

REGISTER_TYPED_TEST_SUITE_P(BackendConformance, PackFilesAreReadFromInsideThePackOnly,
                            WritesGoToItsDataFolderAndLinksAreHeardFirst, TheAppHostRunsFramesOnIt);

}  // namespace pw::test
