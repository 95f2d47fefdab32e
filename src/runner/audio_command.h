// The runner's `audio` command: one line for every audio source of the live scene,
//   audio PATH clip=CLIP time=T playing=0/1 mute=0/1 volume=V loop=0/1
// in creation order; PATH is the absolute path of the source's object, CLIP the clip's
// resource path (empty when the source has none, and printed as it is, spaces
// included), numbers in their shortest exact decimal form.
#pragma once

#include <string>

namespace pw {

class AudioSource;
class ScriptRunner;

std::string AudioLine(const AudioSource& source);
void RegisterAudioCommand(ScriptRunner& runner);

}  // namespace pw
