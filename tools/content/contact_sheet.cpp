/*
 * Lays pictures out in a grid of equal cells on one image and writes it as a PNG. Both sheets take
 * the same path: open the font, work out columns and rows from the count, fill the background,
 * then for each entry read a PNG, shrink it, blend it in and centre a fitted label beneath.
 * Writing comes last, so an entry that cannot be read ends the work before the output is touched.
 */
#include "contact_sheet.h"

#include <algorithm>

#include "fonts.h"
#include "image.h"
#include "manifest.h"

namespace pw::content {

namespace {

constexpr int Thumb = 128;
// A thumbnail sits 16 pixels from either side of its cell and 8 from the top, which leaves 40
// pixels of height for the label. The 16 and 8 are written out again where the cells are drawn, so
// change them together.
constexpr int CellW = 160;
constexpr int CellH = 176;
constexpr double LabelPx = 13;
constexpr double MinLabelPx = 8;

// Averages the source pixels each thumbnail pixel covers (premultiplied, so clear
// pixels do not darken edges); pictures come in any size.
Image Shrink(const Image& src, int width, int height) {
    Image out(width, height);
    // Width and height scale separately, so a source of another shape is stretched to fill. From
    // 256 down to 128 the step is 2, and x = 5 covers source columns 10 and 11. For a source
    // smaller than the thumbnail, x0 + 1 keeps one pixel in the range.
    const double sx = double(src.Width()) / width, sy = double(src.Height()) / height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int x0 = static_cast<int>(x * sx), x1 = std::max(x0 + 1, int((x + 1) * sx));
            const int y0 = static_cast<int>(y * sy), y1 = std::max(y0 + 1, int((y + 1) * sy));
            float sum[4] = {0, 0, 0, 0};
            for (int v = y0; v < std::min(y1, src.Height()); ++v)
                for (int u = x0; u < std::min(x1, src.Width()); ++u) {
                    const Colour c = src.At(u, v);
                    sum[0] += c.r * c.a, sum[1] += c.g * c.a, sum[2] += c.b * c.a, sum[3] += c.a;
                }
            const float n = float((x1 - x0) * (y1 - y0));
            // Dividing by the summed alpha undoes the premultiplying, and alpha over area becomes
            // the coverage: one opaque red pixel among three clear ones gives pure red at 0.25. A
            // block that is all clear has nothing to divide by and stays undrawn.
            if (sum[3] > 0)
                out.Blend(x, y, {sum[0] / sum[3], sum[1] / sum[3], sum[2] / sum[3], 1}, sum[3] / n);
        }
    return out;
}

// The label at the largest size from LabelPx down that fits `width`; too long even at the
// smallest size, it keeps the end, which tells pictures apart.
std::string FitLabel(Font& font, const std::string& text, double width, double& px) {
    px = LabelPx;
    // TextWidth rounds the size to whole pixels, so 13 and 12.5 measure alike and the width first
    // changes at 12. The caller must draw with the px left here, or the label no longer has the
    // width that was tested.
    while (px > MinLabelPx && font.TextWidth(text, px) > width)
        px -= 0.5;
    if (font.TextWidth(text, px) <= width) return text;
    std::string rest = text;
    do {
        rest.erase(0, 1);
        // Continuation bytes go with their lead byte, so the cut never lands inside a UTF-8
        // character.
        while (!rest.empty() && (static_cast<unsigned char>(rest[0]) & 0xC0) == 0x80)
            rest.erase(0, 1);
    } while (!rest.empty() && font.TextWidth("…" + rest, px) > width);
    return "…" + rest;
}

void Fill(Image& image, Colour colour) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.Blend(x, y, colour, 1);
}

}  // namespace

Status WriteContactSheet(const SheetOptions& options) {
    Result<std::vector<ManifestLine>> lines = ReadManifest(options.contentDir / "pictures.tsv");
    if (!lines.Ok()) return lines.Error();
    auto font = Font::Open(options.literacyFont);
    if (!font.Ok()) return font.Error();

    const int count = static_cast<int>(lines.Value().size());
    // An empty manifest still gets one column, which keeps the division below valid and yields one
    // blank cell. Rows round up: 17 pictures in 8 columns make (17 + 7) / 8 = 3.
    const int columns = std::max(1, std::min(options.columns, count));
    const int rows = (count + columns - 1) / columns;
    Image sheet(columns * CellW, std::max(1, rows) * CellH);
    Fill(sheet, {0.96f, 0.96f, 0.94f, 1});

    for (int i = 0; i < count; ++i) {
        const ManifestLine& line = lines.Value()[i];
        const std::string& path = line.fields[0];
        Result<Image> picture = ReadPng(options.packDir / (path + ".png"));
        if (!picture.Ok())
            return Failure{line.Where(), "the pack has no picture for this line (build it first)"};
        const int cx = (i % columns) * CellW, cy = (i / columns) * CellH;
        // A checker shows which parts of a picture are transparent.
        for (int y = 0; y < Thumb; ++y)
            for (int x = 0; x < Thumb; ++x) {
                const float v = ((x / 8 + y / 8) % 2) ? 0.86f : 0.93f;
                sheet.Blend(cx + 16 + x, cy + 8 + y, {v, v, v, 1}, 1);
            }
        const Image thumb = Shrink(picture.Value(), Thumb, Thumb);
        for (int y = 0; y < thumb.Height(); ++y)
            for (int x = 0; x < thumb.Width(); ++x) {
                const Colour c = thumb.At(x, y);
                sheet.Blend(cx + 16 + x, cy + 8 + y, {c.r, c.g, c.b, 1}, c.a);
            }
        double px = LabelPx;
        const std::string label = FitLabel(*font.Value(), path, CellW - 8, px);
        const double width = font.Value()->TextWidth(label, px);
        font.Value()->DrawText(sheet, label, px, cx + (CellW - width) / 2, cy + Thumb + 28,
                               {0.15f, 0.15f, 0.18f, 1});
    }
    return WritePng(options.output, sheet);
}

Status WriteShotSheet(const ShotSheetOptions& options) {
    // A 1280 x 720 screen at a quarter of its side, and a line for its label.
    constexpr int ShotW = 320, ShotH = 180, Pad = 12, LabelH = 30;
    auto font = Font::Open(options.literacyFont);
    if (!font.Ok()) return font.Error();
    const int count = static_cast<int>(options.shots.size());
    const int columns = std::max(1, std::min(options.columns, count));
    const int rows = (count + columns - 1) / columns;
    // A cell carries padding on its left, right and top, 344 x 222 pixels in all; the padding
    // under the last row is added once, to the sheet's height.
    const int cellW = ShotW + 2 * Pad, cellH = ShotH + Pad + LabelH;
    Image sheet(columns * cellW, std::max(1, rows) * cellH + Pad);
    Fill(sheet, {0.96f, 0.96f, 0.94f, 1});
    for (int i = 0; i < count; ++i) {
        const auto& [label, file] = options.shots[i];
        Result<Image> shot = ReadPng(file);
        if (!shot.Ok()) return Failure{file.string(), "no screenshot here (" + label + ")"};
        const Image thumb = Shrink(shot.Value(), ShotW, ShotH);
        const int cx = (i % columns) * cellW + Pad, cy = (i / columns) * cellH + Pad;
        for (int y = 0; y < ShotH; ++y)
            for (int x = 0; x < ShotW; ++x) {
                const Colour c = thumb.At(x, y);
                sheet.Blend(cx + x, cy + y, {c.r, c.g, c.b, 1}, c.a);
            }
        double px = LabelPx;
        const std::string text = FitLabel(*font.Value(), label, ShotW, px);
        const double width = font.Value()->TextWidth(text, px);
        font.Value()->DrawText(sheet, text, px, cx + (ShotW - width) / 2, cy + ShotH + 20,
                               {0.15f, 0.15f, 0.18f, 1});
    }
    return WritePng(options.output, sheet);
}

}  // namespace pw::content
