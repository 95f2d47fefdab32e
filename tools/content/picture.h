// One line of the pictures manifest: a picture of a vector art set or an emoji sequence
// on a soft rounded card, a word card in the literacy font, a letter card (the letters
// above two pictures of a set, each with its word), or one of a few simple drawings (UI
// sprites, and pictures for words no set has). A picture is square RGBA:
// 256 x 256, or twice the size it is shown at on the 1280 x 720 screen when the line
// gives one, so it stays sharp where the screen is scaled up to twice that (tablets);
// a fill, all one colour, is 8 x 8.
#pragma once

#include <string>
#include <vector>

#include "failure.h"
#include "fonts.h"
#include "image.h"
#include "manifest.h"
#include "vector_art.h"

namespace pw::content {

enum class PictureKind { Emoji, Word, Drawing, Vector, Letter };
enum class Backing { Card, Bare };

struct PictureSpec {
    PictureKind kind = PictureKind::Emoji;
    std::string subject;  // the emoji, the word or the drawing's name
    // A Vector picture: its set, the names of the set's pictures drawn side by side
    // ("red-apple+red-apple" is two apples) and their documents, read by the planner.
    const ArtSet* set = nullptr;
    std::vector<std::string> names;
    std::vector<std::string> svgs;
    // A Letter card (card:LETTERS WORD=SET:NAME WORD=SET:NAME): each picture's word and
    // set, beside `names`; `subject` holds the letters.
    std::vector<std::string> words;
    std::vector<const ArtSet*> sets;
    Backing backing = Backing::Card;
    std::optional<Colour> colour;  // of the card, or of the drawing
    std::optional<Colour> tint;    // a set's picture recoloured, its shading kept
    bool slashed = false;          // crossed out by a red bar (a muted mark)
    int shown = 0;                 // the side it is shown at on the screen; 0 for any up to 128
};

// Columns: resource path, picture, optional style: words separated by spaces, "bare",
// a colour "#RRGGBB[AA]", "tint:#RRGGBB", "slashed" and "size:N".
Result<PictureSpec> ParsePicture(const ManifestLine& line);

// The side of the picture in pixels.
int PictureEdge(const PictureSpec& spec);

std::string DrawingNames();  // for messages and the README

struct PictureFonts {
    Font& emoji;
    Font& literacy;
};

// Draws the picture; path picks the card's colour when the line names none.
Result<Image> RenderPicture(const PictureSpec& spec, const std::string& path, PictureFonts fonts);

}  // namespace pw::content
