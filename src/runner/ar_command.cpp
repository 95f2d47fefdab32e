/*
 * Lets a script stand in for the camera image: the handler checks its words, then either reports a
 * status to the app's image-target tracker and runs a frame, or prints what the tracker holds. An
 * empty return means success; any other text goes back to the runner as the command's error.
 */
#include "runner/ar_command.h"

#include "platform/ar/image_target.h"
#include "platform/ar/image_target_tracker.h"
#include "platform/core/game_object.h"
#include "platform/core/runtime.h"
#include "runner/script_runner.h"

namespace pw {

namespace {

// Where a card reported by a script lies: straight ahead, one unit from the camera.
constexpr TargetPose SCRIPTED_POSE{{0, 0, 1}, {}};

// The tracker is looked up before the subcommand is read, so in an app without one even a misspelt
// subcommand gets the no-tracker message.
std::string CmdAr(ScriptRunner& r, const ScriptCommand& cmd) {
    const char* usage = "usage: ar found NAME | ar lost NAME | ar targets | ar camera";
    if (cmd.args.empty()) return usage;
    ImageTargetTracker* tracker = r.host().runtime().services().tracker;
    if (!tracker) return "ar: this app has no image-target tracker";
    const std::string& what = cmd.args[0].text;
    if ((what == "found" || what == "lost") && cmd.args.size() == 2) {
        const std::string& name = cmd.args[1].text;
        if (!tracker->FindTarget(name)) return "no image target named " + name;
        if (what == "found")
            tracker->Report(name, TrackingStatus::Tracked, SCRIPTED_POSE);
        else
            tracker->Report(name, TrackingStatus::NoPose);
        r.RunFrames(1);
        return {};
    }
    if (what == "targets" && cmd.args.size() == 1) {
        for (ImageTarget* t : tracker->targets())
            r.Print("ar-target " + t->gameObject()->name() + " " + t->gameObject()->Path());
        return {};
    }
    if (what == "camera" && cmd.args.size() == 1) {
        r.Print(std::string("ar-camera started=") + (tracker->started() ? "1" : "0") +
                " focus=" + std::string(FocusModeName(tracker->focusMode())));
        return {};
    }
    return usage;
}

}  // namespace

// Replaces the `ar` entry made by the runner's constructor, which only answers that the command is
// not available; call it before Run.
void RegisterArCommand(ScriptRunner& runner) {
    runner.AddCommand("ar", CmdAr);
}

}  // namespace pw
