/*
 * Plays sound by pushing mixed blocks into SDL's queue instead of answering a callback. Open
 * prepares the device and the block buffer; after that, TopUp must be called often enough to keep
 * the queue from running dry. Without a device, TopUp does nothing.
 */
#include "backends/sdl/sdl_audio_device.h"

#include <string>

#include "platform/core/log.h"

namespace pw {

SdlAudioDevice::~SdlAudioDevice() {
    if (_device) SDL_CloseAudioDevice(_device);
    if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
    if (_device) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Line(std::string("No sound device (") + SDL_GetError() + "); playing silently.");
            return false;
        }
        // Remembered so that the destructor shuts down audio only if this object started it.
        _ownsSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = RATE;
    want.format = AUDIO_F32SYS;
    want.channels = CHANNELS;
    want.samples = DEVICE_FRAMES;
    want.callback = nullptr;  // queued from the main thread
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts if the hardware wants another format, so the
    // mixer always renders exactly this.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_device) {
        Log::Line(std::string("No sound device (") + SDL_GetError() + "); playing silently.");
        return false;
    }
    _block.assign(static_cast<std::size_t>(BLOCK_FRAMES) * CHANNELS, 0.0f);
    // SDL opens devices paused; this starts playback.
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

int64_t SdlAudioDevice::queuedFrames() const {
    if (!_device) return 0;
    return SDL_GetQueuedAudioSize(_device) / (sizeof(float) * CHANNELS);
}

void SdlAudioDevice::TopUp(const MixFunction& mix) {
    if (!_device || !mix) return;
    // Adds whole blocks, so the queue may end up to nearly one block above QUEUE_FRAMES.
    while (queuedFrames() < QUEUE_FRAMES) {
        mix(_block.data(), BLOCK_FRAMES);
        if (SDL_QueueAudio(_device, _block.data(),
                           static_cast<Uint32>(_block.size() * sizeof(float))) != 0)
            return;
        _queuedTotal += BLOCK_FRAMES;
    }
}

}  // namespace pw
