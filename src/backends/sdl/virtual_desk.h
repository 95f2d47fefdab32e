// The virtual desk: the AR screen's stand-in for a camera picture on the desktop. The
// scene's flashcards (its image targets, each drawn with its `imageName` picture) lie in
// a tray at the bottom of the screen; dragging one up into the view reports it to the
// tracker as shown where it is let go (and again wherever it is moved to), dragging it
// back into the tray as not shown. So a pupil without a webcam can use the whole screen
// and a parent can try it in a minute.
//
// The desk takes a press that starts on a card (and the moves and release that follow):
// the app does not see it. Presses anywhere else, and on UI that lies over a card (a
// button, a notice's dimmer), go to the app as usual.
#pragma once

#include <SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "backends/sdl/letterbox.h"
#include "platform/core/math.h"
#include "platform/ui/rect.h"

namespace pw {

class PictureTextures;
class Runtime;

class VirtualDesk {
  public:
    // The tray's band at the bottom of the reference screen, and the cards' sizes.
    static constexpr float TRAY_HEIGHT = 120;
    static float TrayTop();
    static constexpr float TRAY_CARD = 96;
    static constexpr float VIEW_CARD = 260;

    // Whether the running scene has cards: the desk shows only then.
    bool Active(Runtime* runtime);
    // Takes a mouse event on a card and the drag that follows; false for all else.
    bool Takes(Runtime* runtime, const SDL_Event& event, const Letterbox& windowBox);
    // What Paint draws: each card's picture and place (reference pixels), in the order
    // drawn. Equal looks draw the same pixels.
    struct Look {
        std::vector<std::pair<std::string, Rect>> cards;
        friend bool operator==(const Look&, const Look&) = default;
    };
    Look Appearance() const;
    // The desk, its tray and its cards, under everything else.
    void Paint(SDL_Renderer* renderer, PictureTextures& pictures, const Letterbox& box);

  private:
    struct Card {
        std::string target;  // the name of the target's object
        std::string picture;
        bool inView = false;
        Vector2 at;             // its middle, reference pixels, while in view or dragged
        bool awaiting = false;  // reported; the tracker applies it next frame
    };
    void Sync(Runtime* runtime);
    Rect RectOf(std::size_t index) const;
    void Report(Runtime* runtime, Card& card);

    std::vector<Card> _cards;
    int _dragging = -1;
    Vector2 _grab;  // the press's offset from the dragged card's middle
};

}  // namespace pw
