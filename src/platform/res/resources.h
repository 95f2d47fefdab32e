// The resource loader: clips, pictures and text of the content pack by resource path.
//
// A resource path is relative to the pack's root and has no extension: "sounds/click"
// is the file sounds/click.opus (an installed pack's, opus_reader.h) or sounds/click.wav. A path
// that is absolute, has "." or ".." steps, or resolves outside the pack gives no resource, as does
// a missing file (silently: the behaviours write their own lines for that) or a file that does not
// decode (one log line says which file, where in it and why). Nothing is cached: every call reads
// the pack again, as the behaviours expect, so loads are kept cheap (a 3 s voice clip reads and
// decodes in well under a millisecond).
//
// Clips come at the mixer's rate (AudioSystem::RATE), resampled when the file's differs;
// wav_reader.h says which WAV files are read. A 16-bit clip at that rate of
// STREAMED_BYTES or more (a song, the background music) keeps its file open and is read
// as it plays (audio_clip.h), so that loading it reads only its headers; a compressed clip
// of OPUS_STREAMED_BYTES or more keeps its packets and is decoded as it plays. Pictures carry only
// their size (png_header.h). Text is the file's bytes as they are, carriage returns included; a
// file that is not UTF-8 is refused.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/audio/audio_clip.h"
#include "platform/res/mesh.h"
#include "platform/res/picture.h"

namespace pw {

class Backend;

class Resources {
  public:
    static constexpr std::size_t STREAMED_BYTES = 1 << 20;  // 11 s of mono
    // A compressed clip decoded to this much or more is decoded as it plays: a lesson
    // that holds every word it may say keeps them small.
    static constexpr std::size_t OPUS_STREAMED_BYTES = 64 << 10;  // 0.7 s of mono

    explicit Resources(Backend& backend) : _backend(backend) {}

    ClipRef LoadClip(std::string_view path);                     // path + ".opus" or ".wav"
    PictureRef LoadPicture(std::string_view path);               // path + ".png"
    std::optional<std::string> LoadText(std::string_view path);  // path + ".txt"
    MeshRef LoadMesh(std::string_view path);                     // path + ".mesh"

    // The same for the current runtime's resources; nothing when there are none.
    static ClipRef Clip(std::string_view path);
    static PictureRef PictureAt(std::string_view path);
    static std::optional<std::string> Text(std::string_view path);

  private:
    Backend& _backend;
};

}  // namespace pw
