#include "picture.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string_view>

namespace pw::content {

namespace {

// The card spans y 8 to 244, so its centre is at y 126; RenderPicture centres what the card holds
// there, not at 128.
constexpr Rect CardRect{10, 8, 236, 236};
constexpr double CardRadius = 44;
constexpr Colour Ink{0.2f, 0.22f, 0.27f, 1};

// Soft pastels; a card without a colour of its own takes one by its path, so the same
// picture always gets the same card.
constexpr Colour CardPalette[] = {
    {1.00f, 0.93f, 0.80f, 1}, {0.85f, 0.94f, 1.00f, 1}, {0.88f, 0.97f, 0.86f, 1},
    {1.00f, 0.88f, 0.91f, 1}, {0.93f, 0.89f, 1.00f, 1}, {1.00f, 0.98f, 0.82f, 1},
};

Colour Darker(Colour c, float by) {
    return {c.r * (1 - by), c.g * (1 - by), c.b * (1 - by), c.a};
}

// The card's measures are for 256 x 256; k scales them to the picture's side.
Rect Scaled(const Rect& r, double k) {
    return {r.x * k, r.y * k, r.w * k, r.h * k};
}

void DrawCard(Image& image, Colour colour, double k = 1) {
    const Colour shadow{0, 0, 0, 0.22f};
    const Rect card = Scaled(CardRect, k);
    // The shadow has to be painted before the card, which covers most of it. Adding 2 * k to the
    // distance shrinks its outline, and reading it at y - 5 * k moves it down, so it shows below
    // the card.
    FillByDistance(
        image, shadow,
        [&](double x, double y) {
            return RoundedRectDistance(x, y - 5 * k, card, CardRadius * k) + 2 * k;
        },
        8.0 * k);
    FillRoundedRect(image, card, CardRadius * k, colour);
}

// Ten corners, 36 degrees apart, alternate between the outer and inner radius. The first is at -90
// degrees, straight up because y grows downwards: Star(128, 136, 124, 52) starts at (128, 12).
std::vector<std::pair<double, double>> Star(double cx, double cy, double outer, double inner) {
    std::vector<std::pair<double, double>> points;
    for (int i = 0; i < 10; ++i) {
        const double angle = -std::numbers::pi / 2 + i * std::numbers::pi / 5;
        const double r = i % 2 ? inner : outer;
        points.emplace_back(cx + r * std::cos(angle), cy + r * std::sin(angle));
    }
    return points;
}

void DrawButton(Image& image, Colour c) {
    FillRoundedRect(image, {8, 20, 240, 228}, 56, Darker(c, 0.25f));
    FillRoundedRect(image, {8, 8, 240, 226}, 56, c);
}

void DrawRoundButton(Image& image, Colour c) {
    FillCircle(image, 128, 134, 118, Darker(c, 0.25f));
    FillCircle(image, 128, 124, 118, c);
}

void DrawPanel(Image& image, Colour c) {
    FillRoundedRect(image, {4, 4, 248, 248}, 40, Darker(c, 0.18f));
    FillRoundedRect(image, {12, 12, 232, 232}, 32, c);
}

void DrawFill(Image& image, Colour c) {
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            image.Blend(x, y, c, 1);
}

void DrawStar(Image& image, Colour c) {
    FillPolygon(image, Star(128, 136, 124, 52), Darker(c, 0.22f));
    FillPolygon(image, Star(128, 136, 106, 44), c);
}

void DrawEmptyStar(Image& image, Colour c) {
    FillPolygon(image, Star(128, 136, 124, 52), c);
    FillPolygon(image, Star(128, 136, 100, 42), {1, 1, 1, 0.55f});
}

// A child's head, for "head" and "face": Unicode's faces are all expressions.
void DrawFace(Image& image, Colour c) {
    DrawCard(image, CardPalette[1]);
    FillCircle(image, 128, 136, 84, c);
    // The larger of two distances is negative only where both are, so this keeps the part of the
    // circle above y 100.
    FillByDistance(image, {0.36f, 0.24f, 0.16f, 1}, [](double x, double y) {
        return std::max(std::hypot(x - 128, y - 132) - 88, y - 100);  // hair: the top of a circle
    });
    FillCircle(image, 98, 140, 9, Ink);
    FillCircle(image, 158, 140, 9, Ink);
    FillByDistance(image, Ink, [](double x, double y) {
        // A ring of radius 34 and thickness 8 around (128, 150); above y 162 the second distance
        // is positive and cuts it off, leaving the lower arc as a smile.
        const double ring = std::fabs(std::hypot(x - 128, y - 150) - 34) - 4;
        return y < 162 ? std::max(ring, 162 - y) : ring;
    });
}

// A speech bubble's tail, its tip down, for a tail 64 x 64 on the screen: the top quarter
// lies over the bubble's own edge (white, covering the bubble's rim there), and below it
// the rim runs on along both sides of the tail as thick as the panel's rim.
void DrawBubbleTail(Image& image, Colour c) {
    constexpr double TopHalf = 96, TipY = 240, Rim = 32, RimFrom = 16;
    // Signed distance to the wedge, negative inside: the most of its sides' distances.
    const auto side = [](double px, double py, double qx, double qy, double x, double y) {
        const double ex = qx - px, ey = qy - py;
        return (ex * (y - py) - ey * (x - px)) / std::hypot(ex, ey);
    };
    const auto wedge = [&](double x, double y) {
        return std::max({side(128 - TopHalf, 0, 128, TipY, x, y),
                         side(128, TipY, 128 + TopHalf, 0, x, y),
                         side(128 + TopHalf, 0, 128 - TopHalf, 0, x, y)});
    };
    FillByDistance(image, Darker(c, 0.18f),
                   [&](double x, double y) { return std::max(wedge(x, y) - Rim, RimFrom - y); });
    FillByDistance(image, c, wedge);
}

struct Drawing {
    std::string_view name;
    Colour colour;  // when the line gives none
    void (*draw)(Image&, Colour);
    // Nine-slice borders (left, top, right, bottom), for a drawing that any box stretches:
    // its rounded corners are kept whole.
    Image::Borders slice{};
};

constexpr Drawing Drawings[] = {
    {"button", {0.30f, 0.64f, 0.92f, 1}, DrawButton, {64, 64, 64, 64}},
    {"button_round", {0.30f, 0.64f, 0.92f, 1}, DrawRoundButton},
    {"panel", {1, 1, 1, 1}, DrawPanel, {48, 48, 48, 48}},
    {"bubble_tail", {1, 1, 1, 1}, DrawBubbleTail},
    {"fill", {1, 1, 1, 1}, DrawFill},
    {"star", {1.00f, 0.78f, 0.20f, 1}, DrawStar},
    {"star_empty", {0.62f, 0.64f, 0.68f, 1}, DrawEmptyStar},
    {"face", {0.98f, 0.82f, 0.68f, 1}, DrawFace},
};

const Drawing* FindDrawing(std::string_view name) {
    for (const Drawing& d : Drawings)
        if (d.name == name) return &d;
    return nullptr;
}

constexpr int MinShown = 16, MaxShown = 1024;
// Up to 4 pictures stand in one row; more (to count up to 10) fill centred rows of up to 4.
constexpr size_t MaxInRow = 4, MaxSideBySide = 10;

// Recolours drawn art to one hue, keeping its light and shade: the art's darkest to
// lightest tones run from a deep shade of the tint through the tint to a pale one, so
// a dark ant becomes a red ant that still shows its legs and shine.
void Tint(Image& art, Colour tint) {
    const auto luma = [](Colour c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    float low = 1, high = 0;
    for (int y = 0; y < art.Height(); ++y)
        for (int x = 0; x < art.Width(); ++x)
            if (const Colour c = art.At(x, y); c.a > 0.5f)
                low = std::min(low, luma(c)), high = std::max(high, luma(c));
    if (high <= low) high = low + 1;
    const Colour deep = Darker(tint, 0.6f), pale = Mix(tint, {1, 1, 1, 1}, 0.7f);
    for (int y = 0; y < art.Height(); ++y)
        for (int x = 0; x < art.Width(); ++x) {
            Colour c = art.At(x, y);
            if (c.a == 0) continue;
            const float t = std::clamp((luma(c) - low) / (high - low), 0.0f, 1.0f);
            const Colour toned =
                t < 0.6f ? Mix(deep, tint, t / 0.6f) : Mix(tint, pale, (t - 0.6f) / 0.4f);
            art.Set(x, y, {toned.r, toned.g, toned.b, c.a});
        }
}

// A red bar from the lower left to the upper right of the box, edged in white so that it
// reads on any art and any background.
void Slash(Image& image, double cx, double cy, double box) {
    const double half = box * 0.36, width = box * 0.055;
    const double ax = cx - half, ay = cy + half, bx = cx + half, by = cy - half;
    const auto distance = [=](double x, double y) {
        const double dx = bx - ax, dy = by - ay;
        const double t =
            std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        return std::hypot(x - (ax + t * dx), y - (ay + t * dy));
    };
    FillByDistance(image, {1, 1, 1, 1},
                   [&](double x, double y) { return distance(x, y) - width * 1.6; });
    FillByDistance(image, {0.86f, 0.16f, 0.16f, 1},
                   [&](double x, double y) { return distance(x, y) - width; });
}

// Gives the clear pixels next to the art the colour of the art beside them (their alpha
// stays 0), several pixels deep: whatever samples a bare picture between its pixels (a
// scaled image, a 3D model's texture drawn without blending) then meets the art's own
// colour at its edge, never the black of "clear", so no dark fringe shows.
void BleedIntoClear(Image& image, int depth = 6) {
    const int w = image.Width(), h = image.Height();
    std::vector<char> known(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            known[size_t(y) * w + x] = image.At(x, y).a > 0;
    for (int pass = 0; pass < depth; ++pass) {
        std::vector<std::pair<size_t, Colour>> found;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (known[size_t(y) * w + x]) continue;
                float r = 0, g = 0, b = 0, n = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = x + dx, ny = y + dy;
                        if (nx < 0 || ny < 0 || nx >= w || ny >= h || !known[size_t(ny) * w + nx])
                            continue;
                        const Colour c = image.At(nx, ny);
                        r += c.r, g += c.g, b += c.b, n += 1;
                    }
                if (n > 0) found.push_back({size_t(y) * w + x, {r / n, g / n, b / n, 0}});
            }
        if (found.empty()) break;
        for (const auto& [at, c] : found) {
            image.Set(static_cast<int>(at % w), static_cast<int>(at / w), c);
            known[at] = 1;
        }
    }
}

// Null means the word is no size at all, so the caller can go on to reject it as unknown. 0 means
// an unreadable size, such as size:12px or a number too big for int; it falls below MinShown and
// gets the range message.
std::optional<int> ParseShown(std::string_view word) {
    if (!word.starts_with("size:")) return std::nullopt;
    word.remove_prefix(5);
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) return 0;
    return value;
}

// Depends on the bytes of the path alone, which std::hash doesn't promise between builds of the
// tool. Changing either constant would recolour cards whose lines name no colour.
uint64_t Fnv(std::string_view s) {
    uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s)
        h = (h ^ c) * 1099511628211ull;
    return h;
}

}  // namespace

std::string DrawingNames() {
    std::string names;
    for (const Drawing& d : Drawings)
        names += (names.empty() ? "" : ", ") + std::string(d.name);
    return names;
}

Result<PictureSpec> ParsePicture(const ManifestLine& line) {
    if (Status bad = ExpectFields(line, 2, 3, "a resource path, a picture and an optional style"))
        return *bad;
    PictureSpec spec;
    const std::string& picture = line.fields[1];
    if (picture.starts_with("word:")) {
        spec.kind = PictureKind::Word;
        spec.subject = picture.substr(5);
        if (spec.subject.empty()) return line.Fail("word: needs the word to write");
    } else if (picture.starts_with("card:")) {
        spec.kind = PictureKind::Letter;
        const std::string usage =
            "card: takes the letters and two pictures, each WORD=SET:NAME (card:Aa "
            "apple=fluent:red-apple ant=fluent:ant)";
        std::istringstream parts(picture.substr(5));
        parts >> spec.subject;
        for (std::string part; parts >> part;) {
            const size_t eq = part.find('='),
                         colon = part.find(':', eq == std::string::npos ? 0 : eq);
            if (eq == 0 || eq == std::string::npos || colon == std::string::npos)
                return line.Fail(usage);
            const ArtSet* set = FindArtSet(part.substr(eq + 1, colon - eq - 1));
            if (!set)
                return line.Fail("\"" + part.substr(eq + 1, colon - eq - 1) + "\" is no art set; " +
                                 usage);
            spec.names.push_back(part.substr(colon + 1));
            if (auto problem = ArtNameProblem(spec.names.back())) return line.Fail(*problem);
            spec.words.push_back(part.substr(0, eq));
            spec.sets.push_back(set);
        }
        if (spec.subject.empty() || spec.words.size() != 2) return line.Fail(usage);
    } else if (picture.starts_with("draw:")) {
        spec.kind = PictureKind::Drawing;
        spec.subject = picture.substr(5);
        if (!FindDrawing(spec.subject))
            return line.Fail("unknown drawing \"" + spec.subject + "\" (known: " + DrawingNames() +
                             ")");
    } else if (const size_t colon = picture.find(':');
               colon != std::string::npos && FindArtSet(picture.substr(0, colon))) {
        spec.kind = PictureKind::Vector;
        spec.set = FindArtSet(picture.substr(0, colon));
        spec.subject = picture.substr(colon + 1);
        for (size_t start = 0;;) {
            const size_t plus = spec.subject.find('+', start);
            spec.names.push_back(spec.subject.substr(start, plus - start));
            if (auto problem = ArtNameProblem(spec.names.back())) return line.Fail(*problem);
            if (plus == std::string::npos) break;
            start = plus + 1;
        }
        if (spec.names.size() > MaxSideBySide)
            return line.Fail("at most " + std::to_string(MaxSideBySide) + " pictures side by side");
    } else {
        spec.subject = picture;
        for (char32_t cp : DecodeUtf8(picture))
            if (cp < 0x80 && cp != '#' && cp != '*' && !(cp >= '0' && cp <= '9'))
                return line.Fail("\"" + picture +
                                 "\" is not an emoji; write word:TEXT for a word card or draw:NAME "
                                 "for a drawing");
    }
    std::istringstream words(line.fields.size() == 3 ? line.fields[2] : "");
    for (std::string style; words >> style;) {
        if (style == "bare") {
            if (spec.kind != PictureKind::Emoji && spec.kind != PictureKind::Vector)
                return line.Fail("only an emoji or a set's picture can be bare");
            spec.backing = Backing::Bare;
        } else if (style == "slashed") {
            if (spec.kind != PictureKind::Vector)
                return line.Fail("only a set's picture can be slashed");
            spec.slashed = true;
        } else if (style.starts_with("tint:")) {
            if (spec.kind != PictureKind::Vector)
                return line.Fail("only a set's picture can be tinted");
            spec.tint = ParseColour(style.substr(5));
            if (!spec.tint) return line.Fail("tint:#RRGGBB takes a colour");
        } else if (auto colour = ParseColour(style)) {
            spec.colour = colour;
        } else if (auto shown = ParseShown(style)) {
            if (*shown < MinShown || *shown > MaxShown)
                return line.Fail("size:N takes the side the picture is shown at, " +
                                 std::to_string(MinShown) + " to " + std::to_string(MaxShown) +
                                 " pixels of the 1280 x 720 screen");
            if (spec.kind == PictureKind::Drawing)
                return line.Fail("a drawing is always 256 x 256; it takes no size");
            spec.shown = *shown;
        } else {
            return line.Fail(
                "unknown style \"" + style +
                "\" (bare, size:N, tint:#RRGGBB, slashed, or a colour #RRGGBB or #RRGGBBAA)");
        }
    }
    return spec;
}

int PictureEdge(const PictureSpec& spec) {
    // One colour stretched over whatever shows it (a fade, a dimmer): a few pixels draw
    // the same as many, and decode in a fraction of the time when the screen opens.
    if (spec.kind == PictureKind::Drawing && spec.subject == "fill") return FillEdge;
    return spec.shown ? 2 * spec.shown : PictureSize;
}

Result<Image> RenderPicture(const PictureSpec& spec, const std::string& path, PictureFonts fonts) {
    const int edge = PictureEdge(spec);
    const double k = edge / double(PictureSize);
    Image image(edge, edge);
    const Colour card = spec.colour.value_or(CardPalette[Fnv(path) % std::size(CardPalette)]);
    const bool onCard = spec.backing == Backing::Card;
    // What a card holds fills this square around the card's centre.
    const double box = (onCard ? 176 : 236) * k;
    const double centreX = 128 * k;
    const double centreY = onCard ? (CardRect.y + CardRect.h / 2) * k : 128 * k;
    switch (spec.kind) {
        case PictureKind::Drawing: {
            const Drawing* drawing = FindDrawing(spec.subject);
            drawing->draw(image, spec.colour.value_or(drawing->colour));
            image.slice = drawing->slice;
            return image;
        }
        case PictureKind::Word: {
            constexpr double MaxWidth = 212, MinSize = 28;
            double px = 104;
            while (px > MinSize && fonts.literacy.TextWidth(spec.subject, px) > MaxWidth)
                px -= 2;
            const double width = fonts.literacy.TextWidth(spec.subject, px);
            if (width > MaxWidth) return Failure{"", "the word is too long for a card"};
            DrawCard(image, card, k);
            fonts.literacy.DrawText(image, spec.subject, px * k, centreX - width * k / 2,
                                    centreY + px * k * 0.3, Ink);
            return image;
        }
        case PictureKind::Letter: {
            // The letters big at the top, the two pictures side by side below, each with
            // its word under it: what the printed card shows, and the desk's card.
            DrawCard(image, card, k);
            auto write = [&](const std::string& text, double px, double maxWidth, double x,
                             double baseline) {
                while (px > 12 && fonts.literacy.TextWidth(text, px) > maxWidth)
                    px -= 1;
                const double width = fonts.literacy.TextWidth(text, px);
                fonts.literacy.DrawText(image, text, px * k, (x - width / 2) * k, baseline * k,
                                        Ink);
            };
            write(spec.subject, 84, 200, 128, 96);
            for (size_t i = 0; i < spec.svgs.size(); ++i) {
                const double middle = i == 0 ? 72 : 184;
                const int side = static_cast<int>(std::lround(88 * k));
                Result<Image> art = RenderSvg(spec.svgs[i], side);
                if (!art.Ok())
                    return Failure{"", std::string(spec.sets[i]->folder) + "/" + spec.names[i] +
                                           ".svg: " + art.Error().problem};
                const int left = static_cast<int>(std::lround((middle - 44) * k)),
                          top = static_cast<int>(std::lround(106 * k));
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) {
                        const Colour c = art.Value().At(x, y);
                        if (c.a > 0) image.Blend(left + x, top + y, {c.r, c.g, c.b, 1}, c.a);
                    }
                write(spec.words[i], 28, 104, middle, 226);
            }
            return image;
        }
        case PictureKind::Emoji: {
            Result<std::vector<Image>> glyphs = fonts.emoji.EmojiBitmaps(spec.subject);
            if (!glyphs.Ok()) return glyphs.Error();
            double totalW = 0, maxH = 0;
            for (const Image& g : glyphs.Value())
                totalW += g.Width(), maxH = std::max<double>(maxH, g.Height());
            const double scale = std::min(box / totalW, box / maxH);
            if (onCard) DrawCard(image, card, k);
            double x = centreX - totalW * scale / 2;
            for (const Image& g : glyphs.Value()) {
                const double w = g.Width() * scale, h = g.Height() * scale;
                DrawScaled(image, g, {x, centreY - h / 2, w, h});
                x += w;
            }
            return image;
        }
        case PictureKind::Vector: {
            // Side by side, each in an equal share of the box's width; more than a row
            // holds go in rows as even as they come, the last row the shortest.
            const int count = static_cast<int>(spec.svgs.size());
            const int rows = (count + static_cast<int>(MaxInRow) - 1) / static_cast<int>(MaxInRow);
            const int columns = (count + rows - 1) / rows;
            const int side = static_cast<int>(std::lround(box / std::max(columns, rows)));
            if (onCard) DrawCard(image, card, k);
            for (int i = 0; i < count; ++i) {
                Result<Image> art = RenderSvg(spec.svgs[i], side);
                if (!art.Ok())
                    return Failure{"", std::string(spec.set->folder) + "/" + spec.names[i] +
                                           ".svg: " + art.Error().problem};
                if (spec.tint) Tint(art.Value(), *spec.tint);
                const int row = i / columns, inRow = std::min(columns, count - row * columns);
                // Whole pixels, so the art is copied as librsvg drew it.
                const int top =
                    static_cast<int>(std::lround(centreY - side * rows / 2.0)) + row * side;
                const int left = static_cast<int>(std::lround(centreX - side * inRow / 2.0)) +
                                 (i % columns) * side;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x) {
                        const Colour c = art.Value().At(x, y);
                        if (c.a > 0) image.Blend(left + x, top + y, {c.r, c.g, c.b, 1}, c.a);
                    }
            }
            if (spec.slashed) Slash(image, centreX, centreY, box);
            if (!onCard) BleedIntoClear(image);
            return image;
        }
    }
    return Failure{"", "unknown picture kind"};
}

}  // namespace pw::content
