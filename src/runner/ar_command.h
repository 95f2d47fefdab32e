// The runner's `ar` command, for the image-target tracker:
//   ar found NAME    the tracker reports target NAME (the name of the object carrying
//                    its event handler) as shown, in the middle of the view, on the next
//                    frame
//   ar lost NAME     ... as not shown
//   ar targets       prints `ar-target NAME PATH` for every image target
//   ar camera        prints `ar-camera started=0/1 focus=MODE`
#pragma once

namespace pw {

class ScriptRunner;

void RegisterArCommand(ScriptRunner& runner);

}  // namespace pw
