#include "backends/sdl/sdl_audio_device.h"

#include <algorithm>
#include <string>

#include "platform/core/log.h"

namespace pw {

SdlAudioDevice::~SdlAudioDevice() {
    Close();
    if (_ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool SdlAudioDevice::Open() {
    if (_device) return true;
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            Log::Line(std::string("No sound device (") + SDL_GetError() + "); playing silently.");
            return false;
        }
        _ownsSubsystem = true;
    }
    SDL_AudioSpec want{};
    want.freq = RATE;
    want.format = AUDIO_F32SYS;
    want.channels = CHANNELS;
    want.samples = DEVICE_FRAMES;
    want.callback = &SdlAudioDevice::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts if the hardware wants another format, so the
    // mixer always renders exactly this.
    _device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!_device) {
        Log::Line(std::string("No sound device (") + SDL_GetError() + "); playing silently.");
        return false;
    }
    _blockFrames = have.samples > 0 ? have.samples : DEVICE_FRAMES;
    SDL_PauseAudioDevice(_device, 0);
    return true;
}

void SdlAudioDevice::SetMix(MixFunction mix) {
    if (!_device) {
        _mix = std::move(mix);
        return;
    }
    // The callback runs with the device locked: once this holds the lock, no block is
    // being mixed.
    SDL_LockAudioDevice(_device);
    std::swap(_mix, mix);
    SDL_UnlockAudioDevice(_device);
}

void SdlAudioDevice::Close() {
    if (!_device) return;
    SDL_CloseAudioDevice(_device);  // waits for a callback under way
    _device = 0;
    _mix = nullptr;
}

void SdlAudioDevice::Callback(void* self, Uint8* stream, int bytes) {
    auto& device = *static_cast<SdlAudioDevice*>(self);
    auto* out = reinterpret_cast<float*>(stream);
    const int frames = bytes / static_cast<int>(sizeof(float) * CHANNELS);
    if (device._mix)
        device._mix(out, frames);
    else
        std::fill(out, out + static_cast<std::size_t>(bytes) / sizeof(float), 0.0f);
    device._given.fetch_add(frames, std::memory_order_relaxed);
}

}  // namespace pw
