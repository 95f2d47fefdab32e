// The camera option end to end: the headless program on the built pack, its AR screen
// fed by a clip or a picture made here (nothing of it is kept in the repository).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/videoio.hpp>
#include <regex>

#include "backends/ar/vision/card_face.h"
#include "backends/ar/vision/card_recogniser.h"
#include "backends/ar/vision/flashcard_sheet.h"
#include "backends/ar/vision/picture_decoder.h"
#include "backends/ar/vision/synthetic_scene.h"
#include "backends/ar/vision/vision_feed.h"
#include "support/program_run.h"

namespace pw::vision {
namespace {

namespace fs = std::filesystem;

using test::ProgramRun;

// One folder for the run's clips and pictures, removed when the tests end.
fs::path Scratch() {
    // Made on the first call and removed by the destructor when the program exits. The process id
    // in the name keeps two runs at the same time out of each other's folder.
    static const struct Folder {
        fs::path path = fs::temp_directory_path() / ("pw-camera-" + std::to_string(::getpid()));
        Folder() { fs::create_directories(path); }
        ~Folder() {
            // With an error code remove_all reports a failure instead of throwing, and a throw out
            // of a destructor would end the program.
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    } folder;
    return folder.path;
}

// Runs the program headless on the AR screen and hands back its status and what it printed. The
// camera path stands in single quotes because the command is one line of text, so a path with a
// quote in it would break it. The default program is the built one; the module tests pass a copy.
ProgramRun RunApp(const std::string& camera, const std::string& script,
                  const fs::path& program = fs::path(PELLIWINK_BINARY_DIR) / "pelliwink") {
    const fs::path dir = Scratch();
    // The temporary stream closes at the end of this statement, so the script is whole on disk
    // before the program starts. Each call overwrites the same file, so runs must follow one
    // another.
    std::ofstream(dir / "script") << script;
    return test::RunProgram(program.string() + " --headless --content " +
                                PELLIWINK_TEST_CONTENT_DIR + " --scene ARScene --camera '" +
                                camera + "' --script " + (dir / "script").string(),
                            dir);
}

// Card A's face as the app learns it: its name and the pack's picture.
cv::Mat CardAFace() {
    // IMREAD_UNCHANGED keeps an alpha channel if the picture has one; the default mode would drop
    // it before the face is drawn.
    cv::Mat picture = cv::imread(std::string(PELLIWINK_TEST_CONTENT_DIR) + "/ar/cards/A.png",
                                 cv::IMREAD_UNCHANGED);
    return RenderCardFace("CardA", picture, 600);
}

cv::Mat FrameWithCard(const cv::Mat& face, int seed) {
    cv::Mat frame = SyntheticBackground(seed, {640, 480});
    PlaceCard(frame, face, {.scale = 0.6, .rotationDeg = 10, .tiltDeg = 20});
    return frame;
}

// Lines after the first that contains `from`.
std::string After(const std::string& text, const std::string& from) {
    // The result starts right behind the match, with the rest of that same line. An empty result
    // means that the text was not found, or that nothing follows it; the tests take it as not
    // found, which holds for log lines because a newline follows them.
    std::size_t at = text.find(from);
    return at == std::string::npos ? "" : text.substr(at + from.size());
}

// The printed pages as `make flashcards` writes them, read back.
const std::vector<cv::Mat>& PrintedPages() {
    // The flashcard program runs once, on the first call, and the tests that need pages share the
    // result.
    static const std::vector<cv::Mat> pages = [] {
        const fs::path out = Scratch() / "flashcards";
        ProgramRun run = test::RunProgram(std::string(PELLIWINK_BINARY_DIR) + "/pw-flashcards " +
                                              PELLIWINK_TEST_CONTENT_DIR + " " + out.string(),
                                          Scratch());
        // An EXPECT, because ASSERT returns without a value and this lambda has to return the
        // pages. After a failed run the list may be short or empty, and PrintedCard's at() then
        // throws.
        EXPECT_EQ(run.status, 0) << run.err;
        std::vector<cv::Mat> read;
        // Pages count from 1 and the loop ends at the first number without a file, so a gap would
        // hide the pages after it.
        for (int i = 1; fs::exists(out / ("page-" + std::to_string(i) + ".png")); ++i)
            read.push_back(cv::imread((out / ("page-" + std::to_string(i) + ".png")).string()));
        return read;
    }();
    return pages;
}

// Card `index` of the printed pages with a little of the page round it, as a card cut
// out a little wide lies in front of a camera.
cv::Mat PrintedCard(int index) {
    // Six cards fill a page, in two columns, row by row. Index 7 is on page 1 in slot 1, the right
    // column of the top row; index 2 is on page 0 in slot 2, the left column of the second row.
    const cv::Mat& page = PrintedPages().at(index / 6);
    const cv::Rect band = PageTextArea();
    // The gap is what the text band's width leaves after two card sides. It serves between the
    // rows as well, and the first row starts at the band's lower edge.
    const int side = PrintSide(), gap = band.width - 2 * side, slot = index % 6;
    const cv::Rect card(band.x + slot % 2 * (side + gap),
                        band.y + band.height + slot / 2 * (side + gap), side, side);
    // A twenty-fifth of the side is added on each edge: a side of 500 pixels gives a margin of 20
    // and a cut of 540. The clone gives the caller pixels of its own instead of a view into the
    // shared page.
    const int margin = side / 25;
    return page(cv::Rect(card.x - margin, card.y - margin, side + 2 * margin, side + 2 * margin))
        .clone();
}

TEST(Flashcards, EveryPrintedCardIsFoundAsTheAppLearnsItFromThePack) {
    // The app learns each card from its name and its picture in the pack.
    std::vector<CardReference> learnt;
    // The order of learning matters: a sighting names its card by its place in this list, so A
    // must be 0 and H must be 7 to match the printed index below.
    for (char letter = 'A'; letter <= 'H'; ++letter) {
        const std::string name = std::string("Card") + letter;
        std::ifstream in(std::string(PELLIWINK_TEST_CONTENT_DIR) + "/ar/cards/" + letter + ".png",
                         std::ios::binary);
        const std::string bytes(std::istreambuf_iterator<char>(in), {});
        learnt.push_back({name, RenderCardFace(name, DecodePicture(bytes), 800)});
    }
    // The recogniser learns from the pack's pictures alone; the printed pages are used only for
    // the frames it is shown.
    CardRecogniser recogniser(learnt);
    // Eight cards at six a page make two pages. This stops the test here, before PrintedCard asks
    // for a page that is not there.
    ASSERT_EQ(PrintedPages().size(), 2u) << "six cards a page";
    const Placement placements[] = {
        {.scale = 0.5},
        {.scale = 0.75, .rotationDeg = 30, .tiltDeg = 25},
        {.scale = 0.4, .rotationDeg = -50, .tiltDeg = 40, .tiltAxisDeg = 60},
        {.scale = 0.6, .rotationDeg = 170, .tiltDeg = 15, .tiltAxisDeg = 120}};
    // The seed goes up before each use, so the 32 frames take seeds 1 to 32 and no two ask for the
    // same background.
    int found = 0, seed = 0;
    for (int card = 0; card < 8; ++card)
        for (const Placement& p : placements) {
            cv::Mat frame = SyntheticBackground(++seed, {640, 480});
            PlaceCard(frame, PrintedCard(card), p);
            // Done after the card is placed, so that the card is degraded together with the desk
            // round it.
            Degrade(frame, {0.8, 3, 0.9, 10}, seed);
            std::vector<Sighting> seen = recogniser.Recognise(frame);
            // Exactly one sighting is asked for, so the right card with a second, false one beside
            // it fails too.
            const bool right = seen.size() == 1 && seen[0].card == card;
            found += right;
            EXPECT_TRUE(right) << learnt[card].name << " at scale " << p.scale << ", turned "
                               << p.rotationDeg << ", tilted " << p.tiltDeg;
        }
    // Eight cards in four placements each; the total shows at a glance how many were missed.
    EXPECT_EQ(found, 32);
}

TEST(Flashcards, APrintedCardInTheCameraIsFoundOnTheArScreen) {
    cv::Mat frame = SyntheticBackground(9, {640, 480});
    // Index 2 is the third card, C, which is why the script dumps /CardC.
    PlaceCard(frame, PrintedCard(2), {.scale = 0.6, .rotationDeg = 12, .tiltDeg = 20});
    Degrade(frame, {0.8, 3, 1, 0}, 9);
    const fs::path picture = Scratch() / "printed_c.png";
    ASSERT_TRUE(cv::imwrite(picture.string(), frame));
    ProgramRun run = RunApp(picture.string(), "frames 1\nwait 0.2\ndump-object /CardC\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(After(run.out, "log Target tracked."), "") << run.out;
    // The search starts at the dump's own line, so a status printed earlier in the run cannot
    // satisfy it.
    EXPECT_NE(After(run.out, "object /CardC").find("\"status\":\"tracked\""), std::string::npos)
        << run.out;
}

TEST(CameraOption, AVideoClipShowsACardAndTakesItAwayOnTheArScreen) {
    // Two seconds at 30 frames a second: the desk, card A from 0.5 s to 1.5 s, the desk.
    const fs::path clip = Scratch() / "clip.avi";
    {
        // OpenCV's own MJPEG writer makes the AVI, so no outside encoder is needed. The block
        // round it matters: the file is finished when the writer goes out of scope, and the
        // program must not open it before that.
        cv::VideoWriter writer(clip.string(), cv::CAP_OPENCV_MJPEG,
                               cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 30, {640, 480});
        ASSERT_TRUE(writer.isOpened());
        cv::Mat face = CardAFace();
        // Frames 15 to 44 show the card: 15 / 30 is 0.5 s and 45 / 30 is 1.5 s. Desk and card
        // frames ask for the same background seed, so that the card is what changes between them.
        for (int i = 0; i < 60; ++i)
            writer.write(i >= 15 && i < 45 ? FrameWithCard(face, 3)
                                           : SyntheticBackground(3, {640, 480}));
    }
    // The dump comes about one second in, in the middle of the card's time. Another 0.9 s leads to
    // about 1.9 s, after the card has gone at 1.5 s and before the clip's two seconds are over.
    ProgramRun run =
        RunApp(clip.string(), "frames 1\nwait 1\ndump-object /CardA\nwait 0.9\nscene\n");
    EXPECT_EQ(run.status, 0) << run.err;
    // Found once, in view where the clip shows it, then lost when it goes.
    std::string found = After(run.out, "log Target tracked.");
    // The checks below read only what follows this line, so without it there is nothing to go on
    // with.
    ASSERT_NE(found, "") << run.out;
    EXPECT_EQ(After(found, "log Target tracked."), "") << "found twice: " << run.out;
    std::smatch position;
    // The first position after the tracked line is the one in the dump of /CardA; group 3 is its
    // z.
    ASSERT_TRUE(std::regex_search(
        found, position, std::regex(R"("position":\[([-0-9.e]+),([-0-9.e]+),([-0-9.e]+)\])")))
        << found;
    // The 288 rows are the scale 0.6 of the frame's 480. The tolerance lets z lie between 0.46 and
    // 0.62.
    EXPECT_NEAR(std::stod(position[3]), 0.54, 0.08);  // 0.5 wide, 288 of 360 shown rows high
    EXPECT_NE(After(found, "log Target lost."), "") << run.out;
}

TEST(CameraOption, APictureIsOneFrameForTheWholeRun) {
    const fs::path picture = Scratch() / "desk.png";
    ASSERT_TRUE(cv::imwrite(picture.string(), FrameWithCard(CardAFace(), 5)));
    // Three seconds is far longer than one frame lasts, so a picture treated as a clip of one
    // frame would have lost its card by the end.
    ProgramRun run = RunApp(picture.string(), "frames 1\nwait 3\nscene\n");
    EXPECT_EQ(run.status, 0) << run.err;
    std::string found = After(run.out, "log Target tracked.");
    ASSERT_NE(found, "") << run.out;
    EXPECT_EQ(After(found, "log Target lost."), "") << run.out;
}

TEST(CameraFeed, AFileHasNoFocusControlAndSaysSo) {
    const fs::path picture = Scratch() / "focus.png";
    ASSERT_TRUE(cv::imwrite(picture.string(), SyntheticBackground(6, {64, 48})));
    // Opens the feed in the test's own process, without the program, because focus modes are asked
    // of the feed itself.
    auto feed = VisionFeed::Open(picture.string(), FeedPacing::Stepped);
    ASSERT_TRUE(feed) << feed.Error().Line();
    for (FocusMode mode :
         {FocusMode::ContinuousAuto, FocusMode::TriggerAuto, FocusMode::Infinity, FocusMode::Macro})
        EXPECT_FALSE(feed.Value()->SetFocusMode(mode)) << FocusModeName(mode);
    // The four refusals must leave the mode as it was; asking for Normal, the mode it is already
    // in, succeeds.
    EXPECT_EQ(feed.Value()->focusMode(), FocusMode::Normal);
    EXPECT_TRUE(feed.Value()->SetFocusMode(FocusMode::Normal));
}

TEST(CameraOption, ASourceThatCannotBeUsedIsOneLineAndStatusTwo) {
    const fs::path dir = Scratch();
    std::ofstream(dir / "notes.avi") << "not a video at all";
    std::ofstream(dir / "broken.png", std::ios::binary) << "\x89PNG\r\n\x1a\n\0\0\0\rIHDR garbage";
    // A file that is not there, text under a video's name, a broken picture and a folder: each has
    // to end the same way.
    const std::string cases[] = {(dir / "missing.mp4").string(), (dir / "notes.avi").string(),
                                 (dir / "broken.png").string(), dir.string()};
    // The window runs read this file directly. RunApp writes the same text to the same path, so
    // the order of the two kinds of run does not matter.
    std::ofstream(dir / "script") << "frames 1\n";
    for (const std::string& source : cases)
        for (bool window : {false, true}) {
            // The window opens its camera beside its first frames; the verdict is the same
            // when it comes, however short the run.
            ProgramRun run =
                window ? test::RunProgram("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " +
                                              std::string(PELLIWINK_BINARY_DIR) +
                                              "/pelliwink --content " + PELLIWINK_TEST_CONTENT_DIR +
                                              " --prefs " + (dir / "window.prefs").string() +
                                              " --scene ARScene --camera '" + source +
                                              "' --script " + (dir / "script").string(),
                                          dir)
                       : RunApp(source, "frames 1\n");
            EXPECT_EQ(run.status, 2) << source << (window ? " in the window" : "");
            EXPECT_NE(run.err.find("pelliwink: --camera " + source + ": "), std::string::npos)
                << run.err;
            // Counting starts at our own message, so anything printed before it does not matter,
            // but a second line after it does.
            const std::string ours = run.err.substr(run.err.find("pelliwink: --camera"));
            EXPECT_EQ(std::count(ours.begin(), ours.end(), '\n'), 1) << run.err;
        }
}

TEST(CameraOption, PicturesOfOddSizesShowNoCardAndEndTheRunWell) {
    // A side of one pixel, as a broken camera gives it: nothing to find, nothing thrown.
    const cv::Size sizes[] = {{320, 1}, {1, 240}, {1, 1}, {2, 3}};
    for (cv::Size size : sizes) {
        const fs::path picture = Scratch() / "odd.png";
        ASSERT_TRUE(cv::imwrite(picture.string(), cv::Mat(size, CV_8UC3, cv::Scalar(40, 80, 120))));
        ProgramRun run = RunApp(picture.string(), "frames 1\nwait 1\nscene\n");
        EXPECT_EQ(run.status, 0) << size << run.err;
        // The scene command is the script's last, so its output proves that the run got to the
        // end.
        EXPECT_NE(run.out.find("current-scene ARScene"), std::string::npos) << size << run.out;
        EXPECT_EQ(run.out.find("Target tracked."), std::string::npos) << size << run.out;
    }
}

TEST(CameraOption, ACardPictureOfOddSizeInThePackLeavesTheOtherCardsFound) {
    const fs::path pack = Scratch() / "odd-pack";
    fs::copy(PELLIWINK_TEST_CONTENT_DIR, pack, fs::copy_options::recursive);
    // cv::Mat takes rows first, so card B becomes 5000 rows of a single pixel. The copied pack is
    // changed, never the one the other tests read.
    ASSERT_TRUE(cv::imwrite((pack / "ar/cards/B.png").string(),
                            cv::Mat(5000, 1, CV_8UC3, cv::Scalar(10, 10, 200))));
    const fs::path dir = Scratch();
    const fs::path picture = dir / "card-a.png";
    ASSERT_TRUE(cv::imwrite(picture.string(), FrameWithCard(CardAFace(), 4)));
    std::ofstream(dir / "script") << "frames 1\nwait 1\nscene\n";
    // Written out in full because RunApp is tied to the test's content folder and this run needs
    // the copy.
    ProgramRun run =
        test::RunProgram(std::string(PELLIWINK_BINARY_DIR) + "/pelliwink --headless --content " +
                             pack.string() + " --scene ARScene --camera '" + picture.string() +
                             "' --script " + (dir / "script").string(),
                         dir);
    // The program has ended, so the copy can go at once; the checks below need only its output.
    fs::remove_all(pack);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("Target tracked."), std::string::npos) << run.out;
}

TEST(CameraOption, APathIsJudgedAsItResolvesNotAsItIsSpelt) {
    // Through /dev/.. a picture is still a picture, not a webcam.
    const fs::path picture = Scratch() / "through-dev.png";
    ASSERT_TRUE(cv::imwrite(picture.string(), FrameWithCard(CardAFace(), 8)));
    // canonical gives an absolute path, so /tmp/x.png becomes /dev/../tmp/x.png, which starts like
    // a device but resolves to the same file.
    const std::string spelt = "/dev/.." + fs::canonical(picture).string();
    ProgramRun run = RunApp(spelt, "frames 1\nwait 1\nscene\n");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_NE(run.out.find("Target tracked."), std::string::npos) << run.out;
}

// The program copied into a folder of its own with `module` beside it.
fs::path ProgramBeside(const std::string& folder, const std::string& module) {
    // Each case gets a folder of its own, so the program finds the module written for that case
    // and no other.
    const fs::path bin = Scratch() / folder / "bin";
    fs::create_directories(bin);
    fs::copy_file(fs::path(PELLIWINK_BINARY_DIR) / "pelliwink", bin / "pelliwink",
                  fs::copy_options::overwrite_existing);
    std::ofstream(bin / "pelliwink-camera.so", std::ios::binary) << module;
    return bin / "pelliwink";
}

TEST(CameraOption, ACameraModuleCutShortOrNotALibraryIsOneLineAndTheAppGoesOn) {
    std::string whole;
    {
        std::ifstream in(fs::path(PELLIWINK_BINARY_DIR) / "pelliwink-camera.so", std::ios::binary);
        whole.assign(std::istreambuf_iterator<char>(in), {});
    }
    // Makes sure that the cuts below are real ones: with more than 200,000 bytes, 1000, 100,000
    // and the size less 4096 are three different lengths, each short of the whole.
    ASSERT_GT(whole.size(), 200'000u);
    const fs::path picture = Scratch() / "cut.png";
    ASSERT_TRUE(cv::imwrite(picture.string(), FrameWithCard(CardAFace(), 9)));
    const struct {
        const char* name;
        std::string module;
    } cases[] = {{"cut-1k", whole.substr(0, 1000)},
                 {"cut-100k", whole.substr(0, 100'000)},
                 {"cut-most", whole.substr(0, whole.size() - 4096)},
                 {"text", "not a library\n"},
                 {"empty", ""}};
    for (const auto& c : cases) {
        ProgramRun run =
            RunApp(picture.string(), "frames 1\nwait 1\nscene\n", ProgramBeside(c.name, c.module));
        // A module that cannot be loaded is not a source that cannot be used: the status is 0,
        // where a bad source gives 2, and the picture here is a good one.
        EXPECT_EQ(run.status, 0) << c.name << ": " << run.err;
        EXPECT_NE(run.out.find("current-scene ARScene"), std::string::npos) << c.name;
        EXPECT_NE(run.err.find("pelliwink: --camera " + picture.string() + ": the camera module "),
                  std::string::npos)
            << c.name << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.name << ": " << run.err;
    }
}

TEST(CameraOption, QuittingTheWindowDoesNotWaitForASlowVideosNextFrame) {
    // One frame every 1000 seconds: the run ends at the script's end all the same (a
    // wait for the next frame would outlast the time limit by far).
    const fs::path clip = Scratch() / "slow.avi";
    {
        // The writer has to be gone before the header is edited, since it finishes the file when
        // it goes out of scope.
        cv::VideoWriter writer(clip.string(), cv::CAP_OPENCV_MJPEG,
                               cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 1, {320, 240});
        ASSERT_TRUE(writer.isOpened());
        for (int i = 0; i < 3; ++i)
            writer.write(SyntheticBackground(i, {320, 240}));
    }
    // The writer takes no rate below one a second: the stream header's scale is set
    // after it (rate 1 per scale 1000 seconds).
    std::fstream avi(clip, std::ios::in | std::ios::out | std::ios::binary);
    // Reading through the buffer iterators leaves the stream's state good, so the same stream can
    // seek and write afterwards.
    std::string bytes(std::istreambuf_iterator<char>(avi), {});
    // In an AVI file the name strh and a four-byte size come before the header's data, so the
    // stream's type stands at +8. The check makes sure that this is the video stream before
    // anything is overwritten.
    const std::size_t strh = bytes.find("strh");
    ASSERT_TRUE(strh != std::string::npos && bytes.compare(strh + 8, 4, "vids") == 0);
    const std::uint32_t scale = 1000, rate = 1;
    // Twenty bytes into that data stands the scale, with the rate right behind it. Frames a second
    // are rate / scale, here 1 / 1000. The seek is also what a file stream needs between reading
    // and writing.
    avi.seekp(static_cast<std::streamoff>(strh + 8 + 20));
    avi.write(reinterpret_cast<const char*>(&scale), 4)
        .write(reinterpret_cast<const char*>(&rate), 4);
    avi.close();
    const fs::path dir = Scratch();
    std::ofstream(dir / "window.script") << "frames 5\nwait 2\nscene\n";
    // timeout stops the program after 120 s and kills it 5 s later if it is still there. It then
    // gives a status other than 0, so a hang fails the test instead of blocking it.
    ProgramRun run =
        test::RunProgram("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -k 5 120 " +
                             std::string(PELLIWINK_BINARY_DIR) + "/pelliwink --content " +
                             PELLIWINK_TEST_CONTENT_DIR + " --prefs " +
                             (dir / "window.prefs").string() + " --scene ARScene --camera '" +
                             clip.string() + "' --script " + (dir / "window.script").string(),
                         dir);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("current-scene ARScene"), std::string::npos) << run.out;
}

// Each JPEG frame header (SOF0) in `bytes` made to claim `width` x `height`.
void ClaimSize(std::string& bytes, int width, int height) {
    // After the two marker bytes come a two-byte length and one byte of precision, so the height
    // stands at +5 and the width at +7, high byte first. 32000 is 0x7D00 and is written as 7D 00.
    // The bytes keep their number, so offsets elsewhere in a file stay right.
    for (std::size_t at = bytes.find("\xff\xc0"); at != std::string::npos;
         at = bytes.find("\xff\xc0", at + 2)) {
        bytes[at + 5] = static_cast<char>(height >> 8);
        bytes[at + 6] = static_cast<char>(height & 0xff);
        bytes[at + 7] = static_cast<char>(width >> 8);
        bytes[at + 8] = static_cast<char>(width & 0xff);
    }
}

// A file that cannot be opened gives an empty string; the H.264 case below counts on that when no
// clip was made.
std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The clip is complete when this returns, because the writer closes it on the way out. A failed
// ASSERT leaves only this function, and the caller goes on.
void WriteClip(const fs::path& clip, cv::Size size, int frames) {
    cv::VideoWriter writer(clip.string(), cv::CAP_OPENCV_MJPEG,
                           cv::VideoWriter::fourcc('M', 'J', 'P', 'G'), 10, size);
    ASSERT_TRUE(writer.isOpened());
    for (int i = 0; i < frames; ++i)
        writer.write(SyntheticBackground(i, size));
}

TEST(CameraOption, APictureOrVideoLargerThanACameraGivesIsRefusedBeforeItIsDecoded) {
    const fs::path dir = Scratch();
    // A real picture past the cap, small on disk.
    ASSERT_TRUE(
        cv::imwrite((dir / "wide.png").string(), cv::Mat(4000, 5000, CV_8UC3, cv::Scalar(0))));
    // A few hundred bytes of JPEG that claim 32000 x 32000 pixels.
    std::vector<uchar> jpeg;
    ASSERT_TRUE(cv::imencode(".jpg", SyntheticBackground(1, {64, 48}), jpeg));
    std::string bomb(jpeg.begin(), jpeg.end());
    // Only the claim changes: the data is still that of a 64 x 48 picture, while 32000 x 32000
    // pixels at three bytes each would need about 3 GB once decoded.
    ClaimSize(bomb, 32000, 32000);
    std::ofstream(dir / "bomb.jpg", std::ios::binary) << bomb;
    // A video of large frames, and one whose header says 320 x 240 but whose frames
    // each claim 32000 x 32000.
    WriteClip(dir / "large.avi", {4200, 4100}, 2);
    // Written with an honest size first, then read back, changed and written again under the same
    // name.
    WriteClip(dir / "lying.avi", {320, 240}, 3);
    std::string lying = Read(dir / "lying.avi");
    ClaimSize(lying, 32000, 32000);
    std::ofstream(dir / "lying.avi", std::ios::binary | std::ios::trunc) << lying;
    // A clip whose last frame alone claims that size plays up to it, then stops.
    WriteClip(dir / "late.avi", {320, 240}, 4);
    std::string late = Read(dir / "late.avi");
    // FF D8 begins a JPEG, so the last one found begins the last frame. The tail runs from there
    // to the end of the file, and the earlier frames keep their true size.
    std::string tail = late.substr(late.rfind("\xff\xd8"));
    ClaimSize(tail, 32000, 32000);
    late.replace(late.rfind("\xff\xd8"), tail.size(), tail);
    std::ofstream(dir / "late.avi", std::ios::binary | std::ios::trunc) << late;
    // The first frames are good, so the source is accepted and the run ends with 0. The refusal
    // comes during play and goes to the log on standard output, where a source refused at the
    // start gives an error line and status 2.
    ProgramRun played = RunApp((dir / "late.avi").string(), "frames 1\nwait 1\n");
    EXPECT_EQ(played.status, 0) << played.err;
    EXPECT_NE(played.out.find("log video " + (dir / "late.avi").string() +
                              ": the picture is larger than 4096 x 4096 pixels\n"),
              std::string::npos)
        << played.out;
    for (const char* name : {"wide.png", "bomb.jpg", "large.avi", "lying.avi"}) {
        const std::string source = (dir / name).string();
        ProgramRun run = RunApp(source, "frames 1\n");
        EXPECT_EQ(run.status, 2) << name << ": " << run.err;
        // The whole error output is compared, so a word from a decoding library would fail this
        // too.
        EXPECT_EQ(run.err, "pelliwink: --camera " + source +
                               ": the picture is larger than 4096 x 4096 pixels\n")
            << name;
    }
}

TEST(CameraOption, ANameWithAPatternInItIsOneFileNotASequence) {
    const fs::path dir = Scratch() / "pattern";
    fs::create_directories(dir);
    // These numbered pictures are what a reader of sequences would find for img%d, so opening them
    // by mistake would succeed and show up as status 0.
    for (int i = 1; i <= 3; ++i)
        ASSERT_TRUE(cv::imwrite((dir / ("img" + std::to_string(i) + ".png")).string(),
                                SyntheticBackground(i, {64, 48})));
    // A picture format that has no signature, found only by its name in a sequence.
    std::string tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 8, 0, 8, 0, 24, 0};
    // The pixels follow the header: 8 x 8 of three bytes each, 192 in all.
    tga += std::string(8 * 8 * 3, '\x60');
    for (int i = 1; i <= 3; ++i)
        std::ofstream(dir / ("img" + std::to_string(i) + ".tga"), std::ios::binary) << tga;
    for (const char* name : {"img%d.png", "img%d.tga", "img%03d.png"}) {
        // The file whose name really contains the pattern holds only text, so reading it as one
        // file must fail.
        std::ofstream(dir / name) << "some notes, not a picture";
        const std::string source = (dir / name).string();
        ProgramRun run = RunApp(source, "frames 1\nwait 1\n");
        EXPECT_EQ(run.status, 2) << name << ": " << run.out;
        EXPECT_EQ(run.err,
                  "pelliwink: --camera " + source + ": not a picture or video this app can read\n")
            << name;
    }
}

TEST(CameraOption, ABrokenFileGivesOurOneLineAndNoneOfTheLibrariesOwn) {
    const fs::path dir = Scratch();
    // A picture cut short still shows what it has; a video cut short before its index,
    // and files of a few stray bytes, are refused; none makes a library talk.
    std::vector<uchar> jpeg;
    ASSERT_TRUE(cv::imencode(".jpg", FrameWithCard(CardAFace(), 2), jpeg));
    std::ofstream(dir / "cut.jpg", std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()),
               static_cast<std::streamsize>(jpeg.size() / 2));
    WriteClip(dir / "whole.avi", {320, 240}, 4);
    std::string avi = Read(dir / "whole.avi");
    std::ofstream(dir / "cut.avi", std::ios::binary) << avi.substr(0, 600);
    std::ofstream(dir / "stray.jpg", std::ios::binary) << "\xff\xd8\xff\xe0 not much more";
    // The length is given because the text begins with zero bytes, at which a plain C string would
    // end: 4 + 8 makes 12. The literal is in two pieces because the f of ftyp is a hex digit and
    // would otherwise be read as part of \x18.
    std::ofstream(dir / "stray.mp4", std::ios::binary) << std::string(
        "\0\0\0\x18"
        "ftypmp42",
        12);
    // H.264 in MP4 with bytes changed all through it (its decoder has much to say about
    // that), and cut before its index.
    std::vector<std::string> names = {"cut.jpg", "cut.avi", "stray.jpg", "stray.mp4"};
    {
        cv::VideoWriter writer((dir / "whole.mp4").string(), cv::CAP_FFMPEG,
                               cv::VideoWriter::fourcc('a', 'v', 'c', '1'), 10, {320, 240});
        // Without an H.264 encoder the writer does not open and the loop does not run, which is no
        // failure here.
        for (int i = 0; writer.isOpened() && i < 20; ++i)
            writer.write(SyntheticBackground(i, {320, 240}));
    }
    // A missing or very small file is passed over, so the damage below has bytes to work on.
    if (std::string mp4 = Read(dir / "whole.mp4"); mp4.size() > 8000) {
        // The cut copy is written before the loop, so that it is short but otherwise undamaged.
        std::ofstream(dir / "cut.mp4", std::ios::binary) << mp4.substr(0, mp4.size() / 2);
        // Flips bits in one byte out of 997 and leaves the first 2000 bytes and the last 4000 or
        // so as they are. With 8001 bytes the changed ones are at 2000, 2997 and 3994. XOR with a
        // value other than zero changes the byte whatever it was.
        for (std::size_t at = 2000; at + 4000 < mp4.size(); at += 997)
            mp4[at] = static_cast<char>(mp4[at] ^ 0x5a);
        std::ofstream(dir / "damaged.mp4", std::ios::binary) << mp4;
        names.insert(names.end(), {"cut.mp4", "damaged.mp4"});
    } else {
        std::cout << "no H.264 encoder here: the MP4 cases are left out\n";
    }
    for (const std::string& name : names) {
        const std::string source = (dir / name).string();
        ProgramRun run = RunApp(source, "frames 1\nwait 1\n");
        // How much of a broken file can still be read is left open, so both endings pass; what may
        // be printed depends on which it was: nothing at all, or exactly our one line.
        EXPECT_TRUE(run.status == 0 || run.status == 2) << name << ": " << run.err;
        if (run.status == 0)
            EXPECT_EQ(run.err, "") << name;
        else
            EXPECT_EQ(run.err, "pelliwink: --camera " + source +
                                   ": not a picture or video this app can read\n")
                << name;
    }
}

TEST(CameraOption, AProgramWithoutItsCameraModuleSaysSoOnceAndGoesOnWithoutACamera) {
    // The program alone in a folder: no module beside it, none in ../lib/pelliwink.
    const fs::path alone = Scratch() / "alone" / "bin";
    fs::create_directories(alone);
    fs::copy_file(fs::path(PELLIWINK_BINARY_DIR) / "pelliwink", alone / "pelliwink",
                  fs::copy_options::overwrite_existing);
    const fs::path picture = Scratch() / "alone.png";
    ASSERT_TRUE(cv::imwrite(picture.string(), FrameWithCard(CardAFace(), 7)));
    // The picture is a good one with card A in it, so the missing module is the only reason why no
    // card is tracked.
    ProgramRun run = RunApp(picture.string(), "frames 1\nwait 1\nscene\n", alone / "pelliwink");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.out.find("current-scene ARScene"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("Target tracked."), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("pelliwink: --camera " + picture.string() +
                           ": no camera module (pelliwink-camera.so"),
              std::string::npos)
        << run.err;
    // One newline in the whole error output: the message is not repeated while the run goes on.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
}

}  // namespace
}  // namespace pw::vision
