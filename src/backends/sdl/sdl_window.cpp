/*
 * Opens an SDL window with a renderer, works out where the reference screen lies in it, shows
 * finished frames and reads them back as pixels. Open comes first: the other methods hand its
 * window and renderer to SDL without checking them. Sizes come in two units, output pixels for
 * drawing and window units for the pointer. Each letterbox is fitted afresh from the current size,
 * so a resize needs no notice.
 */
#include "backends/sdl/sdl_window.h"

#include "platform/core/log.h"

namespace pw {

// The renderer draws into the window and both rest on the video subsystem, so they go in this
// order. The null checks cover an Open that failed halfway.
SdlWindow::~SdlWindow() {
    if (_renderer) SDL_DestroyRenderer(_renderer);
    if (_window) SDL_DestroyWindow(_window);
    if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

Result<> SdlWindow::Open(const Config& config) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            return Fail(std::string("cannot start the video system: ") + SDL_GetError());
        }
        // Video that was already running belongs to whoever started it; only a start made here is
        // undone by the destructor.
        _ownsSubsystem = true;
    }
    // Pictures are scaled smoothly; set before any texture is made.
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    _window = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               config.width, config.height,
                               SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!_window) {
        return Fail(std::string("cannot open a window: ") + SDL_GetError());
    }
    // No SDL_RENDERER_PRESENTVSYNC: the frame pacer sets the rate.
    _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_ACCELERATED);
    if (!_renderer) {
        Log::Line(std::string("No accelerated renderer (") + SDL_GetError() +
                  "); drawing with the software renderer.");
        _renderer = SDL_CreateRenderer(_window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!_renderer) {
        return Fail(std::string("cannot draw into the window: ") + SDL_GetError());
    }
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(_renderer, &info) == 0)
        _software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    return {};
}

void SdlWindow::ToggleFullScreen() {
    // The desktop flag includes the plain full-screen bit, so this is true in either kind of full
    // screen.
    const bool full = (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    if (SDL_SetWindowFullscreen(_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
        Log::Line(std::string("Full screen not switched: ") + SDL_GetError());
}

void SdlWindow::OutputSize(int& width, int& height) const {
    // If SDL cannot tell the output size, the window's own size stands in for it.
    if (SDL_GetRendererOutputSize(_renderer, &width, &height) != 0) WindowSize(width, height);
}

void SdlWindow::WindowSize(int& width, int& height) const {
    SDL_GetWindowSize(_window, &width, &height);
}

Letterbox SdlWindow::OutputLetterbox() const {
    int w = 0, h = 0;
    OutputSize(w, h);
    return Letterbox::Fit(w, h);
}

Letterbox SdlWindow::WindowLetterbox() const {
    int w = 0, h = 0;
    WindowSize(w, h);
    return Letterbox::Fit(w, h);
}

void SdlWindow::Present() {
    SDL_RenderPresent(_renderer);
}

Result<RgbaPixels> SdlWindow::ReadPixels() const {
    RgbaPixels pixels;
    int w = 0, h = 0;
    OutputSize(w, h);
    if (w <= 0 || h <= 0) return Fail("the window shows nothing");
    // Rows are packed without padding, four bytes a pixel, so 1280 x 720 takes 3,686,400 bytes;
    // the pitch passed below has to match.
    pixels.bytes.resize(static_cast<std::size_t>(w) * h * 4);
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, pixels.bytes.data(),
                             w * 4) != 0)
        return Fail(std::string("cannot read the window: ") + SDL_GetError());
    pixels.width = w;
    pixels.height = h;
    // The window is opaque whatever was blended into it.
    for (std::size_t i = 3; i < pixels.bytes.size(); i += 4)
        pixels.bytes[i] = 255;
    return pixels;
}

}  // namespace pw
