// Records progress by watching the app, never by changing what a screen does: which
// scene loads with which unit and lesson in the preferences, how far a story's steps
// go, how far a song's clip plays, which clips the screens start, the quiz's stars and
// the stored trophy count, and the frame time that passes.
//
// A lesson is opened when its scene loads with its unit and lesson stored (the lesson
// menu's route for them), and finished, in that visit, when a story reaches its last
// step, a song's clip plays to its end, or every word of the six words or of the week
// has been heard. Time counts while the app is not paused and is saved once a minute
// and at every scene load, so a kill loses at most a minute of it.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

#include "grownups/clip_watch.h"
#include "platform/core/subscription.h"

namespace pw {

class AudioSource;
class Runtime;
class ProgressStore;

class ProgressRecorder {
  public:
    // Watches `runtime` until the recorder goes; the store is the runtime's by default.
    explicit ProgressRecorder(Runtime& runtime, ProgressStore* store = nullptr);
    ~ProgressRecorder();
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    // Seconds of time not yet saved.
    double unsavedSeconds() const { return _unsaved; }

  private:
    enum class Kind { None, Story, Song, Words };

    ProgressStore* store();
    void OnSceneLoaded(const std::string& scene);
    void OnFrame(double dt);
    void OnClipStarted(std::string_view clip);
    void CheckFinished();
    void CheckStars();
    void SaveTime();

    Runtime& _runtime;
    ProgressStore* _store;
    Kind _kind = Kind::None;
    int32_t _unit = 0;
    int32_t _lesson = 0;
    std::set<std::string, std::less<>> _heard;  // clips started in this visit
    ClipWatch _clips;
    int32_t _stars = 0;
    int32_t _trophies = -1;  // the stored count last seen; -1 before the first look
    double _unsaved = 0;
    double _sinceSave = 0;
    Subscription _sceneLoaded;
    Subscription _frame;
};

}  // namespace pw
