// One line of the pictures manifest: an emoji sequence on a soft rounded card, a word
// card in the literacy font, or one of a few simple drawings (UI sprites, and pictures
// for words Unicode has no emoji for). Every picture is 256 x 256 RGBA.
#pragma once

#include <string>

#include "failure.h"
#include "fonts.h"
#include "image.h"
#include "manifest.h"

namespace pw::content {

enum class PictureKind { Emoji, Word, Drawing };
enum class Backing { Card, Bare };

struct PictureSpec {
    PictureKind kind = PictureKind::Emoji;
    std::string subject;  // the emoji, the word or the drawing's name
    Backing backing = Backing::Card;
    std::optional<Colour> colour;  // of the card, or of the drawing
};

// Columns: resource path, picture, optional style ("bare" or a colour "#RRGGBB[AA]").
Result<PictureSpec> ParsePicture(const ManifestLine& line);

std::string DrawingNames();  // for messages and the README

struct PictureFonts {
    Font& emoji;
    Font& literacy;
};

// Draws the picture; path picks the card's colour when the line names none.
Result<Image> RenderPicture(const PictureSpec& spec, const std::string& path, PictureFonts fonts);

}  // namespace pw::content
