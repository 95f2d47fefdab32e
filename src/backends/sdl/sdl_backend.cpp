#include "backends/sdl/sdl_backend.h"

#include <SDL.h>
#include <pthread.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif
#include <sched.h>

#include <thread>

#include "backends/sdl/frame_pacer.h"
#include "backends/sdl/link_opener.h"
#include "backends/sdl/log_console_view.h"
#include "backends/sdl/model_painter.h"
#include "backends/sdl/picture_textures.h"
#include "backends/sdl/png_codec.h"
#include "backends/sdl/sdl_audio_device.h"
#include "backends/sdl/sdl_event_reader.h"
#include "backends/sdl/sdl_font.h"
#include "backends/sdl/sdl_microphone.h"
#include "backends/sdl/sdl_window.h"
#include "backends/sdl/ui_painter.h"
#include "backends/sdl/virtual_desk.h"
#include "platform/audio/audio_system.h"
#include "platform/core/log.h"
#include "platform/core/pack_directory.h"
#include "platform/core/reference_screen.h"
#include "platform/core/runtime.h"
#include "platform/space/camera.h"
#include "platform/space/mesh_renderer.h"
#include "platform/ui/ui_system.h"

#if defined(__EMSCRIPTEN__)
#include "backends/web/pack_file_start.h"
#endif

namespace pw {

namespace {

// A new thread starts on its parent's processor and may wait there until the parent sleeps
// or the load balancer moves it, milliseconds later (on this project's machines it did,
// unless they were busy): a thread meant to run beside this one is kept off the processor
// this one is on.
void KeepOffThisProcessor(std::jthread& thread) {
#if defined(__GLIBC__)
    cpu_set_t allowed;
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
    const int here = sched_getcpu();
    if (here < 0 || !CPU_ISSET(here, &allowed) || CPU_COUNT(&allowed) < 2) return;
    CPU_CLR(here, &allowed);
    pthread_setaffinity_np(thread.native_handle(), sizeof allowed, &allowed);
#else
    (void)thread;
#endif
}

// Pictures, their scaled copies and glyph pages come and go as screens change. By
// default the C library raises its mapping threshold to the largest block freed, so
// that later pictures fill the heap with holes it never gives back: resident memory
// then follows the most ever shown, not what is shown. Blocks of a picture's row or
// more are mapped and given back as they are freed.
void ReturnFreedPicturesToTheSystem() {
#if defined(__GLIBC__)
    mallopt(M_MMAP_THRESHOLD, 64 * 1024);
    mallopt(M_TRIM_THRESHOLD, 256 * 1024);
#endif
}

// What the last scene freed (its objects, pictures, glyphs) lies in holes of the heap
// that the C library keeps; a scene change gives their pages back.
void ReturnFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

constexpr std::string_view NO_CAMERA_CAPTION =
    "No camera here: drag a card up from the tray, or plug in a webcam and open this screen "
    "again.";

}  // namespace

struct SdlBackend::Devices {
    explicit Devices(const Config& config) : pack(config.contentDir), links(config.linkOpener) {}

    PackDirectory pack;
    LinkOpener links;
    // Declared before what draws with it, so the textures go before the renderer.
    SdlWindow window;
    SdlFont font;
    std::unique_ptr<PictureTextures> pictures;
    std::unique_ptr<UiPainter> painter;
    std::unique_ptr<ModelPainter> models;
    VirtualDesk desk;
    // The camera picture behind the models, kept in one texture; none while no picture
    // is shown (the desk is, then).
    SDL_Texture* backdrop = nullptr;
    int backdropWidth = 0, backdropHeight = 0;
    long long backdropSerial = -1;
    bool backdropShown = false;
    bool backdropLive = false;
    std::function<std::optional<CameraBackdrop>()>* cameraBackdrop = nullptr;
    SdlAudioDevice sound;
    // Looked for when a screen first wants to record, then kept.
    std::unique_ptr<SdlMicrophone> microphone;
    bool microphoneSought = false;
    SdlEventReader events;
    FramePacer pacer;
    Runtime* runtime = nullptr;
    AudioSystem* audio = nullptr;
    std::filesystem::path dataDir;
    bool swallowRelease = false;  // the console took the press this release ends
    // Undone first, so that a runtime that outlives the backend calls into nothing.
    Subscription drawHook;
    Subscription sceneLoaded;
    Redraw redraw = Redraw::OnlyChanges;
    // What the window shows: a frame that would show the same is neither drawn nor
    // presented. Anything drawn that is not in the UI's draw list (the console, the AR
    // screen's camera picture, desk and models) is part of this state; whatever else
    // comes to draw must be too, or call for a redraw.
    struct Shown {
        bool consoleButton = false, consoleOpen = false;
        long long logLines = 0;
        // Under the UI: the camera picture shown (its serial), or the desk as it looks.
        std::optional<long long> backdrop;
        std::optional<VirtualDesk::Look> desk;
        friend bool operator==(const Shown&, const Shown&) = default;
    } shown;
    bool redrawNeeded = true;  // the window lost what it showed (exposed, resized)
    bool drawn = false;        // this frame drew something to present
    long long framesPresented = 0;
    long long drawCalls = 0;
    static constexpr int REST_SWEEP_FRAMES = 10;
    DrawList nextList;  // kept from frame to frame so that building it reuses its storage

    ~Devices() {
        drawHook.Reset();
        sceneLoaded.Reset();
        painter.reset();
        models.reset();
        if (backdrop) SDL_DestroyTexture(backdrop);
        pictures.reset();
        font.FreeGlyphs();
    }

    // Draws the frame unless it would show what the window shows already (`force`:
    // draws it anyway).
    void Draw(bool force) {
        const Letterbox box = window.OutputLetterbox();
        DrawList& list = nextList;
        UiSystem* ui = runtime ? runtime->services().ui : nullptr;
        if (ui)
            ui->BuildDrawList(list);
        else
            list.clear();
        Shown now;
        if (runtime) {
            const Log& log = runtime->log();
            now.consoleButton = log.consoleButtonShown;
            now.consoleOpen = now.consoleButton && log.consoleOpen;
            now.logLines = now.consoleOpen ? log.linesWritten() : 0;
        }
        // The AR screen: the camera picture or the desk, and the models, under the UI.
        const Camera* camera = runtime ? Camera::Main() : nullptr;
        std::optional<CameraBackdrop> picture;
        if (runtime && cameraBackdrop && *cameraBackdrop) picture = (*cameraBackdrop)();
        backdropShown = picture && picture->rgb;
        backdropLive = backdropShown && picture->live;
        if (backdropShown) now.backdrop = picture->serial;
        // With a camera there is no desk, even before its first picture comes.
        const bool hasCamera = cameraBackdrop && *cameraBackdrop;
        if (!hasCamera && desk.Active(runtime)) now.desk = desk.Appearance();
        std::vector<ModelTriangle> triangles;
        if (camera) triangles = BuildModelDrawList(*camera, 1 / box.scale);
        const bool underSame = now.backdrop == shown.backdrop && now.desk == shown.desk &&
                               models->Shows(triangles, box);
        ++drawCalls;
        if (!force && !redrawNeeded && redraw == Redraw::OnlyChanges && now == shown && underSame &&
            painter->Shows(list, box)) {
            // At rest, now and then: what went out of sight before the screen came to
            // rest goes too.
            if (drawCalls % REST_SWEEP_FRAMES == 0) SweepPictures(list);
            return;
        }
        // Anything but the list that changes what the window shows paints it all.
        // (The console is drawn over every frame drawn, so it is too.)
        if (force || redrawNeeded || redraw != Redraw::OnlyChanges || !(now == shown) ||
            now.consoleButton)
            painter->RepaintAll();
        UiPainter::Underlay under;
        under.same = underSame;
        if (backdropShown || now.desk || camera)
            under.draw = [&] {
                if (backdropShown) PaintBackdrop(*picture, box);
                if (now.desk) {
                    desk.Paint(window.renderer(), *pictures, box);
                    // Where the camera picture would be, why there is none and what to
                    // do: for the parent setting it up.
                    const float y = VirtualDesk::TrayTop() - 44;
                    painter->FillRect({0, y, ReferenceScreen::Width(), 40}, {0, 0, 0, 0.45f}, box);
                    painter->DrawText(NO_CAMERA_CAPTION, {24, y + 6}, 24, {1, 1, 1, 1}, box);
                }
                if (camera) models->Paint(std::move(triangles), box);
            };
        if (!camera) models->Forget();
        // Kept layers put back hold the underlay as it was painted, which is as it is now.
        painter->Paint(list, box, under);
        if (runtime)
            LogConsoleView::Draw(runtime->log(), *painter, box,
                                 font.LineHeight(LogConsoleView::LINE_SIZE));
        SweepPictures(list);
        SweepGlyphs();
        shown = now;
        redrawNeeded = false;
        drawn = true;
    }
    // Pictures out of sight go: memory follows what is shown, not what was.
    void SweepPictures(const DrawList& list) {
        for (const DrawItem& item : list)
            if (!item.picture.empty()) pictures->MarkShown(item.picture);
        pictures->Sweep();
    }
    // Glyphs at sizes no longer drawn go too (after frames drawn only: at rest, nothing
    // marks the glyphs shown).
    void SweepGlyphs() { font.Sweep(); }
    // The picture over the whole screen area, its middle kept: the part of it that
    // shows spans the main camera's angle of view, as the recogniser's poses assume.
    void PaintBackdrop(const CameraBackdrop& picture, const Letterbox& box) {
        const std::size_t bytes = static_cast<std::size_t>(picture.width) * picture.height * 3;
        if (picture.width <= 0 || picture.height <= 0 || picture.rgb->size() < bytes) return;
        SDL_Renderer* renderer = window.renderer();
        if (!backdrop || backdropWidth != picture.width || backdropHeight != picture.height) {
            if (backdrop) SDL_DestroyTexture(backdrop);
            backdrop =
                SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGB24, SDL_TEXTUREACCESS_STREAMING,
                                  picture.width, picture.height);
            backdropWidth = picture.width;
            backdropHeight = picture.height;
            backdropSerial = -1;
            if (!backdrop) return;
        }
        if (picture.serial != backdropSerial) {
            SDL_UpdateTexture(backdrop, nullptr, picture.rgb->data(), picture.width * 3);
            backdropSerial = picture.serial;
        }
        const float screenAspect = box.width / box.height;
        const float aspect = static_cast<float>(picture.width) / picture.height;
        SDL_Rect from{0, 0, picture.width, picture.height};
        if (aspect > screenAspect) {
            from.w = static_cast<int>(picture.height * screenAspect);
            from.x = (picture.width - from.w) / 2;
        } else {
            from.h = static_cast<int>(picture.width / screenAspect);
            from.y = (picture.height - from.h) / 2;
        }
        SDL_Rect to{static_cast<int>(box.offsetX), static_cast<int>(box.offsetY),
                    static_cast<int>(box.width * box.scale),
                    static_cast<int>(box.height * box.scale)};
        SDL_RenderCopy(renderer, backdrop, &from, &to);
    }
    // The layout follows the window's shape: the reference screen takes it (within its
    // limits) before the frame lays anything out.
    void FollowWindowSize() {
        if (!runtime) return;
        const Letterbox box = window.WindowLetterbox();
        runtime->SetScreenSize({box.width, box.height});
    }
    void NoteWindowEvent(Uint8 what) {
        switch (what) {
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_EXPOSED:
            case SDL_WINDOWEVENT_SIZE_CHANGED:
            case SDL_WINDOWEVENT_RESTORED:
                redrawNeeded = true;
                break;
            default:
                break;
        }
    }
    // Whether the console takes this event (a press on its button or open overlay).
    bool ConsoleTakes(const SDL_Event& event, const Letterbox& windowBox) {
        if (!runtime) return false;
        if (event.type == SDL_MOUSEBUTTONDOWN && event.button.button == SDL_BUTTON_LEFT) {
            const Vector2 p = windowBox.ToReference(
                {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
            swallowRelease = LogConsoleView::TakePress(runtime->log(), p);
            return swallowRelease;
        }
        if (event.type == SDL_MOUSEBUTTONUP && event.button.button == SDL_BUTTON_LEFT &&
            swallowRelease) {
            swallowRelease = false;
            return true;
        }
        return false;
    }
    // Whether a press waits to be read: the frame it starts begins at once, so that the
    // sound it starts is not held back by the rest of the wait.
    static bool PressWaiting() {
        SDL_PumpEvents();
        return SDL_HasEvent(SDL_MOUSEBUTTONDOWN) || SDL_HasEvent(SDL_FINGERDOWN) ||
               SDL_HasEvent(SDL_KEYDOWN);
    }
};

SdlBackend::SdlBackend(Config config) : _config(std::move(config)) {}

Result<std::unique_ptr<SdlBackend>> SdlBackend::Open(Config config) {
    // Touches move the primary pointer (SDL makes mouse events of them), but the mouse
    // makes no touches: the event reader adds its one finger itself. The Android back
    // button arrives as a key instead of closing the app.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "1");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    ReturnFreedPicturesToTheSystem();
    if (SDL_Init(0) != 0) return Fail(std::string("cannot start SDL: ") + SDL_GetError());
    std::unique_ptr<SdlBackend> backend(new SdlBackend(std::move(config)));
    backend->_d = std::make_unique<Devices>(backend->_config);
    Devices& d = *backend->_d;
    SdlWindow::Config wc;
    wc.title = backend->_config.title;
    wc.width = backend->_config.width;
    wc.height = backend->_config.height;
    // The font (and the caller's own work) loads while the window opens: neither needs the
    // other, and both take a while before the first frame. (The thread is joined on every
    // way out.)
    Result<> font;
    std::jthread fontLoader([&font, &d, &backend] {
        font = d.font.Load(*backend);
        if (backend->_config.whileWindowOpens) backend->_config.whileWindowOpens(*backend);
    });
    KeepOffThisProcessor(fontLoader);
    if (auto opened = d.window.Open(wc); !opened) return opened.Error();
    fontLoader.join();
    backend->_config.whileWindowOpens = nullptr;  // it may hold the caller's locals
    if (!font) Log::Line(font.Error().Line());
    d.pictures = std::make_unique<PictureTextures>(*backend, d.window.renderer());
    d.painter = std::make_unique<UiPainter>(
        d.window.renderer(),
        d.window.isSoftware() ? RendererKind::Software : RendererKind::Accelerated, *d.pictures,
        d.font);
    d.models = std::make_unique<ModelPainter>(d.window.renderer(), *d.pictures);
    d.cameraBackdrop = &backend->cameraBackdrop;
    if (backend->_config.openSound) d.sound.Open();
    d.dataDir = backend->_config.dataDir;
    if (d.dataDir.empty()) {
        // The user's data folder as the platform has it (on Android, the app's own).
        if (char* pref = SDL_GetPrefPath("", "pelliwink")) {
            d.dataDir = pref;
            SDL_free(pref);
        } else {
            Log::Line(std::string("No data directory (") + SDL_GetError() +
                      "); preferences go to the working directory.");
            d.dataDir = ".";
        }
    }
    return backend;
}

SdlBackend::~SdlBackend() {
    _d.reset();
    SDL_Quit();
}

std::optional<std::string> SdlBackend::ReadPackFile(std::string_view relativePath) {
    return _d->pack.Read(relativePath);
}

std::optional<std::string> SdlBackend::ReadPackFileStart(std::string_view relativePath,
                                                         std::size_t maxBytes) {
#if defined(__EMSCRIPTEN__)
    if (auto start = web::PackFileStart(relativePath, maxBytes)) return start;
#endif
    return _d->pack.Read(relativePath, maxBytes);
}

std::unique_ptr<PackFile> SdlBackend::OpenPackFile(std::string_view relativePath) {
    return _d->pack.Open(relativePath);
}

std::vector<std::string> SdlBackend::ListPackFolder(std::string_view relativeFolder) {
    return _d->pack.List(relativeFolder);
}

std::filesystem::path SdlBackend::DataDirectory() {
    return _d->dataDir;
}

void SdlBackend::OpenUrl(std::string_view url) {
    if (onOpenUrl) onOpenUrl(url);
    if (_config.links == LinkHandling::Open) _d->links.Open(url);
}

bool SdlBackend::hasSound() const {
    return _d->sound.isOpen();
}

void SdlBackend::Attach(Runtime& runtime, AudioSystem& audio) {
    _d->runtime = &runtime;
    _d->audio = hasSound() ? &audio : nullptr;
    if (AudioSystem* a = _d->audio)
        _d->sound.SetMix([a](float* out, int frames) {
            a->MixPublished(out, frames, SdlAudioDevice::CHANNELS, SdlAudioDevice::RATE);
        });
    if (UiSystem* ui = runtime.services().ui; ui && _d->font.loaded()) ui->SetMeasurer(&_d->font);
    _d->FollowWindowSize();
    _d->drawHook =
        runtime.AddFrameHook(FramePhase::Draw, [d = _d.get()](double) { d->Draw(false); });
    _d->sceneLoaded = runtime.AddSceneLoadedListener([d = _d.get()](const std::string&) {
        d->painter->ForgetScaled();
        d->pictures->Clear();
        d->font.ForgetGlyphs();
        ReturnFreedMemory();
    });
}

void SdlBackend::DetachSound() {
    _d->sound.SetMix(nullptr);
    _d->audio = nullptr;
}

void SdlBackend::WaitForNextFrame() {
#if defined(__EMSCRIPTEN__)
    // In a web page the browser's animation frames pace the app, and a wait here would
    // hold up the page itself.
#else
    _d->pacer.WaitForNextFrame(&Devices::PressWaiting);
#endif
}

bool SdlBackend::PollEvents(InputFrame& next) {
    bool open = true;
    const Letterbox box = _d->window.WindowLetterbox();
    int w = 0, h = 0;
    _d->window.WindowSize(w, h);
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (_d->ConsoleTakes(event, box)) continue;
        if (!cameraBackdrop && _d->desk.Takes(_d->runtime, event, box)) continue;
        if (event.type == SDL_WINDOWEVENT) _d->NoteWindowEvent(event.window.event);
        switch (_d->events.Handle(event, box, w, h, next)) {
            case WindowRequest::Quit:
                open = false;
                break;
            case WindowRequest::ToggleFullScreen:
                _d->window.ToggleFullScreen();
                break;
            case WindowRequest::None:
                break;
        }
    }
    _d->FollowWindowSize();
    _d->links.Reap();
    return open;
}

double SdlBackend::BeginFrame(int targetFrameRate) {
    return _d->pacer.BeginFrame(targetFrameRate);
}

void SdlBackend::EndFrame() {
    if (_d->drawn) {
        _d->window.Present();
        ++_d->framesPresented;
        _d->drawn = false;
    }
}

Result<> SdlBackend::SaveScreenshot(const std::filesystem::path& file) {
    // What is on the screen was presented already and may be gone from the renderer;
    // the same state drawn again is the same picture.
    _d->Draw(true);
    // A webcam's picture stays on the screen: it is never written to a file.
    if (_d->backdropLive)
        return Fail("the screen shows the camera's picture, which is never saved", file.string());
    auto pixels = _d->window.ReadPixels();
    _d->window.Present();
    _d->drawn = false;
    if (!pixels) return pixels.Error();
    return PngCodec::Write(pixels.Value(), file);
}

void SdlBackend::DriveClock(double step) {
    _d->pacer.Drive(step);
}

void SdlBackend::SetRedraw(Redraw redraw) {
    _d->redraw = redraw;
    _d->painter->SetKeepLayers(redraw == Redraw::OnlyChanges);
    _d->redrawNeeded = true;
}

Result<RgbaPixels> SdlBackend::ReadShownPixels() {
    return _d->window.ReadPixels();
}

long long SdlBackend::regionPaints() const {
    return _d->painter->regionPaints();
}

long long SdlBackend::framesPresented() const {
    return _d->framesPresented;
}

std::size_t SdlBackend::layersKept() const {
    return _d->painter->keptItems();
}

long long SdlBackend::picturesDecoded() const {
    return _d->pictures->decodeCount();
}

std::size_t SdlBackend::picturesHeld() const {
    return _d->pictures->size();
}

std::size_t SdlBackend::picturePixelsHeld() const {
    return _d->pictures->pixelsHeld();
}

int64_t SdlBackend::soundFramesGiven() const {
    return _d->sound.framesGiven();
}

int SdlBackend::soundFramesPerBlock() const {
    return _d->sound.framesPerBlock();
}

Microphone* SdlBackend::DeviceMicrophone() {
    if (!_d->microphoneSought) {
        _d->microphoneSought = true;
        _d->microphone = SdlMicrophone::Find();
    }
    return _d->microphone.get();
}

}  // namespace pw
