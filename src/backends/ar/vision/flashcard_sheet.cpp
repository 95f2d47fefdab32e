/*
 * Composes card faces into white A4 pictures and packs finished pictures for printing, as a PNG
 * with a resolution chunk spliced in or as a PDF written by hand. Lengths start in centimetres and
 * go through Pixels, so page, card and gap share one scale. LayPages and PageTextArea each work
 * out the same left edge, so a change to one must be made in the other. PagesPdf writes its
 * objects in one pass and notes where each begins, because the table at the end needs those byte
 * offsets.
 */
#include "backends/ar/vision/flashcard_sheet.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <opencv2/imgcodecs.hpp>

#include "backends/ar/vision/card_face.h"

namespace pw::vision {

namespace {

constexpr double CM_PER_INCH = 2.54;
constexpr double A4_WIDTH_CM = 21.0, A4_HEIGHT_CM = 29.7;
constexpr double GAP_CM = 0.5;
// Above the cards: a margin a printer keeps clear, then the band for the words.
constexpr double MARGIN_CM = 0.8, TEXT_CM = 3.1;

// Rounds to the nearest pixel: 21 cm is 21 / 2.54 * 300 = 2480.3, so 2480.
int Pixels(double cm) {
    return static_cast<int>(std::lround(cm / CM_PER_INCH * PRINT_DPI));
}

// The CRC-32 that PNG chunks carry, a byte at a time through a table built on the first call. The
// value is inverted on entry and on return, so an earlier result passed as `crc` continues the sum
// over further data.
std::uint32_t Crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = c & 1 ? 0xedb88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xff] ^ (crc >> 8);
    return ~crc;
}

void PutBigEndian(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(v >> shift));
}

}  // namespace

int PrintSide() {
    return Pixels(CARD_SIDE_CM);
}

std::vector<cv::Mat> LayPages(const std::vector<cv::Mat>& faces) {
    const int width = Pixels(A4_WIDTH_CM), height = Pixels(A4_HEIGHT_CM);
    const int side = PrintSide(), gap = Pixels(GAP_CM);
    const int left = (width - 2 * side - gap) / 2, top = Pixels(MARGIN_CM + TEXT_CM);
    std::vector<cv::Mat> pages;
    for (std::size_t i = 0; i < faces.size(); ++i) {
        if (i % 6 == 0) pages.emplace_back(height, width, CV_8UC3, cv::Scalar::all(255));
        // Index 9, for example, is on the second page in column 9 % 2 = 1 and row 9 % 6 / 2 = 1.
        int column = static_cast<int>(i % 2), row = static_cast<int>(i % 6 / 2);
        cv::Rect at(left + column * (side + gap), top + row * (side + gap), side, side);
        // copyTo neither scales nor converts, so a face must already be PrintSide() square and
        // 8-bit BGR.
        faces[i].copyTo(pages.back()(at));
    }
    return pages;
}

cv::Rect PageTextArea() {
    const int width = Pixels(A4_WIDTH_CM), side = PrintSide(), gap = Pixels(GAP_CM);
    const int left = (width - 2 * side - gap) / 2;
    return {left, Pixels(MARGIN_CM), 2 * side + gap, Pixels(TEXT_CM)};
}

std::vector<unsigned char> EncodePrintPng(const cv::Mat& picture) {
    std::vector<unsigned char> png;
    cv::imencode(".png", picture, png);
    // The resolution chunk goes right after the header chunk (8 bytes of signature, then
    // IHDR: 4 length, 4 type, 13 data, 4 CRC).
    const std::size_t afterHeader = 8 + 4 + 4 + 13 + 4;
    // An encoding too short to hold the header is handed back as it is, since there is no place to
    // insert at.
    if (png.size() < afterHeader) return png;
    // PNG states resolution per metre: 300 / 0.0254 rounds to 11811.
    const std::uint32_t perMetre = static_cast<std::uint32_t>(std::lround(PRINT_DPI / 0.0254));
    std::vector<unsigned char> chunk;
    // The length counts the data alone: two 4-byte resolutions and the unit byte.
    PutBigEndian(chunk, 9);
    for (char c : std::string("pHYs"))
        chunk.push_back(static_cast<unsigned char>(c));
    PutBigEndian(chunk, perMetre);
    PutBigEndian(chunk, perMetre);
    chunk.push_back(1);  // the unit is the metre
    // The CRC covers type and data but not the length, hence the 4 bytes skipped.
    PutBigEndian(chunk, Crc32(chunk.data() + 4, chunk.size() - 4));
    png.insert(png.begin() + afterHeader, chunk.begin(), chunk.end());
    return png;
}

std::string PagesPdf(const std::vector<cv::Mat>& pages) {
    // The smallest PDF that prints: a catalogue, the page tree, and per page the page,
    // its drawing (the picture over the whole A4 page, in points) and the picture as JPEG.
    const double widthPt = A4_WIDTH_CM / CM_PER_INCH * 72,
                 heightPt = A4_HEIGHT_CM / CM_PER_INCH * 72;
    // The bytes above 127 in the second line mark the file as binary for tools that would
    // otherwise treat it as text.
    std::string pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n";
    std::vector<std::size_t> offsets;
    // Call this right before an object's text is appended. Ids must run from 1 without holes,
    // because the table below lists each slot; slot 0 is left for the free entry.
    auto begin = [&](int id) {
        offsets.resize(std::max<std::size_t>(offsets.size(), id + 1));
        offsets[id] = pdf.size();
        pdf += std::to_string(id) + " 0 obj\n";
    };
    const int count = static_cast<int>(pages.size());
    begin(1);
    pdf += "<< /Type /Catalog /Pages 2 0 R >>\nendobj\n";
    begin(2);
    pdf += "<< /Type /Pages /Count " + std::to_string(count) + " /Kids [";
    // Each page takes three ids, its own, its drawing's and its picture's: the first page has 3, 4
    // and 5, the second 6, 7 and 8.
    for (int i = 0; i < count; ++i)
        pdf += std::to_string(3 + 3 * i) + " 0 R ";
    pdf += "] >>\nendobj\n";
    char size[64];
    std::snprintf(size, sizeof size, "%.2f %.2f", widthPt, heightPt);
    for (int i = 0; i < count; ++i) {
        const int page = 3 + 3 * i, content = page + 1, image = page + 2;
        std::vector<unsigned char> jpeg;
        cv::imencode(".jpg", pages[i], jpeg, {cv::IMWRITE_JPEG_QUALITY, 92});
        begin(page);
        pdf += "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + std::string(size) +
               "] /Resources << /XObject << /Im0 " + std::to_string(image) +
               " 0 R >> >> /Contents " + std::to_string(content) + " 0 R >>\nendobj\n";
        char draw[96];
        // PDF draws an image into a unit square, so the matrix stretches that square to the page,
        // 595.28 by 841.89 points.
        std::snprintf(draw, sizeof draw, "q %.2f 0 0 %.2f 0 0 cm /Im0 Do Q\n", widthPt, heightPt);
        begin(content);
        pdf += "<< /Length " + std::to_string(std::strlen(draw)) + " >>\nstream\n" + draw +
               "endstream\nendobj\n";
        begin(image);
        // DeviceRGB promises three components, so the pages must be colour pictures; a grey one
        // would encode to a JPEG with a single component.
        pdf += "<< /Type /XObject /Subtype /Image /Width " + std::to_string(pages[i].cols) +
               " /Height " + std::to_string(pages[i].rows) +
               " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Filter /DCTDecode /Length " +
               std::to_string(jpeg.size()) + " >>\nstream\n";
        // Appended with its length, because JPEG data holds zero bytes that would end a C string
        // early.
        pdf.append(reinterpret_cast<const char*>(jpeg.data()), jpeg.size());
        pdf += "\nendstream\nendobj\n";
    }
    const std::size_t xref = pdf.size();
    pdf += "xref\n0 " + std::to_string(offsets.size()) + "\n0000000000 65535 f \n";
    for (std::size_t id = 1; id < offsets.size(); ++id) {
        char line[32];
        // A table entry must be exactly 20 bytes, which is why a space stands before the newline;
        // readers find an entry by multiplying its id.
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", offsets[id]);
        pdf += line;
    }
    pdf += "trailer\n<< /Size " + std::to_string(offsets.size()) + " /Root 1 0 R >>\nstartxref\n" +
           std::to_string(xref) + "\n%%EOF\n";
    return pdf;
}

}  // namespace pw::vision
