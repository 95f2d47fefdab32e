// pw-flashcards: the printable cards of a content pack.
//
//   pw-flashcards PACK OUT
//
// Finds every image target in the pack's scenes (an object with an ImageTarget: its
// name and its imageName picture) and writes OUT/NAME.png, one card each at 300 dpi,
// OUT/page-N.png, A4 pages of six cards to print under a heading and how to cut and use
// them, and OUT/cards.pdf with those pages.
// The cards follow whatever targets the pack has.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <set>

#include "backends/ar/vision/card_face.h"
#include "backends/ar/vision/flashcard_sheet.h"
#include "backends/ar/vision/picture_decoder.h"
#include "backends/headless/headless_backend.h"
#include "page_text.h"

namespace {

// An image target found in a scene. The image is the picture's name without .png, empty when the
// target names none; where is the scene file, kept for messages.
struct Target {
    std::string name, image, where;
};

// Walks the object tree depth first, adding an object's own targets before those of its children.
// That order carries through to the cards and decides which of two targets with the same name is
// kept.
void FindTargets(const nlohmann::json& object, const std::string& where, std::vector<Target>& out) {
    if (!object.is_object()) return;
    if (auto components = object.find("components");
        components != object.end() && components->is_array())
        for (const auto& c : *components) {
            // The is_object test has to come first, because value() throws on JSON that is not an
            // object.
            if (!c.is_object() || c.value("type", "") != "ImageTarget") continue;
            std::string image;
            // A component without fields, or without an imageName in them, keeps an empty image
            // and still counts as a target.
            if (auto fields = c.find("fields"); fields != c.end() && fields->is_object())
                image = fields->value("imageName", "");
            // The name is the object's, not the component's, so two ImageTarget components on one
            // object give two entries with one name.
            out.push_back({object.value("name", ""), image, where});
        }
    if (auto children = object.find("children"); children != object.end() && children->is_array())
        for (const auto& child : *children)
            FindTargets(child, where, out);
}

constexpr const char* FONT = "fonts/Andika-Regular.ttf";

// A grown-up prints the pages and cuts the cards; the words say how, in the band above
// the cards, each line shrunk to fit the band's width.
void WritePageText(pw::flashcards::PageWriter& writer, cv::Mat& page, int number, int count) {
    const cv::Rect band = pw::vision::PageTextArea();
    // Blue, green, red: a dark grey.
    const cv::Scalar ink(70, 56, 50);
    auto line = [&](const std::string& text, int px, int baseline) {
        // Shrinks a pixel at a time, measuring again at each size, and stops at 20 however wide
        // the text still is.
        while (px > 20 && writer.Width(text, px) > band.width)
            --px;
        writer.Write(page, text, px, band.x, band.y + baseline, ink);
    };
    line("Pelliwink AR flashcards", 92, 88);
    if (count > 1) {
        const std::string of = "page " + std::to_string(number) + " of " + std::to_string(count);
        // Right-aligned on the heading's baseline. The size measured must be the size drawn: in a
        // band from 100 that is 2000 wide, a text of 300 starts at 1800 and ends on the edge at
        // 2100.
        writer.Write(page, of, 46, band.x + band.width - writer.Width(of, 46), band.y + 88, ink);
    }
    // The four lines of instructions have baselines 58 pixels apart (164, 222, 280, 338), and each
    // is shrunk on its own, so their sizes may differ.
    line(
        "1. Print at actual size (100 %, not \"fit to page\"), in colour, on thick paper if you "
        "can.",
        46, 164);
    line(
        "2. Cut along the black lines. Keep the coloured frame whole: the camera knows the card by "
        "it.",
        46, 222);
    line("3. Open AR on the main menu and hold a card 20 to 60 cm from the webcam, in good light:",
         46, 280);
    // The leading spaces set this line under the words of step 3, which it continues.
    line("    its two pictures come to life beside its letter. Tap one to see its word.", 46, 338);
}

// A failed open leaves the stream failed and the write then does nothing, so the state returned
// covers opening too. The folder must already exist, as ofstream does not make it.
bool Write(const std::filesystem::path& file, const void* data, std::size_t size) {
    std::ofstream out(file, std::ios::binary);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    return static_cast<bool>(out);
}

}  // namespace

// Gathers the targets of every scene before drawing, so that repeats across scenes are seen.
// Returns 2 for a wrong argument count, and 1 when there are no targets or when a card or the PDF
// cannot be written.
int main(int argc, char** argv) {
    using namespace pw;
    if (argc != 3) {
        std::cerr << "usage: pw-flashcards PACK OUT\n";
        return 2;
    }
    HeadlessBackend pack({argv[1], {}});
    const std::filesystem::path out = argv[2];
    std::vector<Target> targets;
    for (const std::string& file : pack.ListPackFolder("scenes")) {
        if (!file.ends_with(".json")) continue;
        std::optional<std::string> text = pack.ReadPackFile("scenes/" + file);
        // Parsing with exceptions off turns bad JSON into a discarded value, so one broken scene
        // is reported and skipped while the others still give their cards.
        nlohmann::json scene = nlohmann::json::parse(text.value_or(""), nullptr, false);
        if (scene.is_discarded()) {
            std::cerr << "pw-flashcards: scenes/" << file << ": not JSON; skipped\n";
            continue;
        }
        // A scene is either an array of root objects or an object holding that array under
        // "objects"; any other shape adds no targets.
        const nlohmann::json* roots = &scene;
        if (scene.is_object() && scene.contains("objects")) roots = &scene["objects"];
        if (roots->is_array())
            for (const auto& root : *roots)
                FindTargets(root, "scenes/" + file, targets);
    }
    if (targets.empty()) {
        std::cerr << "pw-flashcards: no image targets in the scenes of " << argv[1] << "\n";
        return 1;
    }
    std::error_code ec;
    // An error here is not thrown. If the folder is missing after this, writing the first card
    // fails and ends the run with a message.
    std::filesystem::create_directories(out, ec);
    std::set<std::string> written;
    std::vector<cv::Mat> faces;
    for (const Target& t : targets) {
        // The first target found with a name wins, along with its picture, since the name is also
        // the card's file name.
        if (!written.insert(t.name).second) continue;  // the same card in two scenes
        cv::Mat picture;
        if (auto bytes = t.image.empty() ? std::nullopt : pack.ReadPackFile(t.image + ".png")) {
            picture = vision::DecodePicture(*bytes);
        }
        if (picture.empty() && !t.image.empty())
            std::cerr << "pw-flashcards: " << t.where << ": " << t.name << ": no picture "
                      << t.image << ".png; the card has its frame alone\n";
        if (picture.channels() == 1) cv::cvtColor(picture, picture, cv::COLOR_GRAY2BGR);
        cv::Mat face = vision::RenderCardFace(t.name, picture, vision::PrintSide());
        std::vector<unsigned char> png = vision::EncodePrintPng(face);
        // Each card is written as soon as it is drawn, so a failure here leaves the earlier cards
        // in the folder.
        if (!Write(out / (t.name + ".png"), png.data(), png.size())) {
            std::cerr << "pw-flashcards: cannot write " << (out / (t.name + ".png")).string()
                      << "\n";
            return 1;
        }
        faces.push_back(face);
    }
    std::vector<cv::Mat> pages = vision::LayPages(faces);
    // The heading and what to do, on every page, in the app's own font.
    std::unique_ptr<flashcards::PageWriter> writer;
    // The writer stays null both when the pack lacks the font and when FreeType cannot open it;
    // the pages are then made without words.
    if (auto font = pack.ReadPackFile(FONT)) writer = flashcards::PageWriter::Open(*font);
    if (!writer)
        std::cerr << "pw-flashcards: no font " << FONT << " in the pack; pages without words\n";
    // The words go into the page pictures themselves, so this must come before the PNGs and the
    // PDF are made from them.
    for (std::size_t i = 0; writer && i < pages.size(); ++i)
        WritePageText(*writer, pages[i], static_cast<int>(i) + 1, static_cast<int>(pages.size()));
    for (std::size_t i = 0; i < pages.size(); ++i) {
        std::vector<unsigned char> png = vision::EncodePrintPng(pages[i]);
        Write(out / ("page-" + std::to_string(i + 1) + ".png"), png.data(), png.size());
    }
    std::string pdf = vision::PagesPdf(pages);
    if (!Write(out / "cards.pdf", pdf.data(), pdf.size())) {
        std::cerr << "pw-flashcards: cannot write " << (out / "cards.pdf").string() << "\n";
        return 1;
    }
    // Counts the cards drawn, not the targets found: five targets with one name repeated make four
    // cards.
    std::cout << "flashcards: " << faces.size() << " cards, " << pages.size() << " pages in "
              << out.string() << "\n";
    return 0;
}
