// Where the record button goes: the screens that speak a line for the child to say
// after, one row each (the scene, where the button sits, the screen's voice source, and
// which of its clips are such lines). Once a frame on those screens it looks at the
// voice: a line it starts becomes the button's model line; anything else it starts (a
// song, a question), or a story step with no line of its own, hides the button.
//
// The button is there only with a microphone (the backend's, or one fed from a file), the
// grown-ups' corner's setting on (it is by default), and no refusal in this run: without
// a microphone the screens are exactly as they always were.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/core/math.h"
#include "platform/core/subscription.h"

namespace pw {

class AudioSource;
class Runtime;

struct SayItScreen {
    std::string_view scene;
    Vector2 place;  // the button group's centre, reference pixels above the bottom centre
    AudioSource* (*voice)(Runtime& runtime);
    bool (*isLine)(Runtime& runtime, const AudioClip& clip);
};

class SayItWatch {
  public:
    static std::span<const SayItScreen> Screens();

    explicit SayItWatch(Runtime& runtime);
    SayItWatch(const SayItWatch&) = delete;
    SayItWatch& operator=(const SayItWatch&) = delete;

    // Whether this run may show the button now (setting, microphone, no refusal).
    static bool Offered(Runtime& runtime);

  private:
    void OnFrame();

    Runtime& _runtime;
    const AudioSource* _voice = nullptr;
    const AudioClip* _clip = nullptr;
    double _time = 0;
    bool _playing = false;
    int32_t _step = -1, _previousStep = -1;
    Subscription _frame;
    Subscription _sceneLoaded;
};

// Puts the watch on `runtime` for as long as it lives.
void AttachSayItYourself(Runtime& runtime);

}  // namespace pw
