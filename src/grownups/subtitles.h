// Subtitles, a setting of the grown-ups' corner: the spoken line written large under the
// picture, in the app's font, where a voice plays without its text on screen: the
// picture dictionary's words, the six words' questions and the quiz's spoken options.
// The line shows from the moment its clip starts until the clip ends, and for at least
// MIN_SECONDS, so that a one-word clip can be read too. The band it sits on is a root
// of the scene's own, drawn over everything and never in the pointer's way, and it goes
// with its scene.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "grownups/clip_watch.h"
#include "platform/core/subscription.h"

namespace pw {

class AudioSource;
class Runtime;

class Subtitles {
  public:
    static constexpr double MIN_SECONDS = 2;
    static constexpr std::string_view ROOT = "Subtitles";

    explicit Subtitles(Runtime& runtime);
    Subtitles(const Subtitles&) = delete;
    Subtitles& operator=(const Subtitles&) = delete;

    // The line `clip` speaks on the current screen, when it is one that gets a subtitle.
    static std::optional<std::string> LineFor(Runtime& runtime, std::string_view clip);

  private:
    void OnFrame();
    void Show(const std::string& line);
    void Hide();

    Runtime& _runtime;
    ClipWatch _clips;
    const AudioSource* _speaking = nullptr;
    const void* _clip = nullptr;
    double _shownAt = 0;
    bool _shown = false;
    Subscription _frame;
    Subscription _sceneLoaded;
};

}  // namespace pw
