// The window and its renderer.
//
// A resizable window, 1280 x 720 unless told, without vertical sync (the
// frame pacer sets the rate). The renderer is the accelerated one when there is one and
// SDL's software renderer otherwise, with one log line saying so; with no window or no
// renderer at all, Open fails and says why, and the app exits with status 2.
#pragma once

#include <SDL.h>

#include <string>

#include "backends/sdl/letterbox.h"
#include "backends/sdl/png_codec.h"
#include "platform/core/result.h"

namespace pw {

class SdlWindow {
  public:
    struct Config {
        std::string title = "Pelliwink";
        int width = 1280;
        int height = 720;
    };

    SdlWindow() = default;
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Starts SDL's video subsystem and opens the window, or says why nothing can be shown.
    Result<> Open(const Config& config);

    SDL_Window* window() const { return _window; }
    SDL_Renderer* renderer() const { return _renderer; }
    bool isSoftware() const { return _software; }

    void ToggleFullScreen();
    // The output's size in pixels (may exceed the window's on high-density screens).
    void OutputSize(int& width, int& height) const;
    void WindowSize(int& width, int& height) const;
    // Where the reference screen lies in the output (drawing), and in the window
    // (pointer positions).
    Letterbox OutputLetterbox() const;
    Letterbox WindowLetterbox() const;

    void Present();
    // What the renderer holds now (call after drawing, before Present).
    Result<RgbaPixels> ReadPixels() const;

  private:
    SDL_Window* _window = nullptr;
    SDL_Renderer* _renderer = nullptr;
    bool _software = false;
    bool _ownsSubsystem = false;
};

}  // namespace pw
