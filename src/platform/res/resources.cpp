#include "platform/res/resources.h"

#include <cstdint>

#include "platform/audio/audio_system.h"
#include "platform/backend.h"
#include "platform/core/log.h"
#include "platform/core/pack_directory.h"
#include "platform/core/runtime.h"
#include "platform/res/opus_reader.h"
#include "platform/res/png_header.h"
#include "platform/res/wav_reader.h"

namespace pw {

namespace {

// The byte offset of the first malformed UTF-8 sequence, or -1 when there is none.
// Overlong forms, surrogates and code points past U+10FFFF count as malformed.
int64_t FirstBadUtf8(std::string_view s) {
    const auto* p = reinterpret_cast<const unsigned char*>(s.data());
    const std::size_t n = s.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        std::size_t len = 0;
        unsigned char lo = 0x80, hi = 0xBF;  // the legal range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return static_cast<int64_t>(i);
        }
        if (i + len > n || p[i + 1] < lo || p[i + 1] > hi) return static_cast<int64_t>(i);
        for (std::size_t k = 2; k < len; ++k)
            if ((p[i + k] & 0xC0) != 0x80) return static_cast<int64_t>(i);
        i += len;
    }
    return -1;
}

void Refuse(const std::string& file, const std::string& problem) {
    Log::Line("cannot load " + file + ": " + problem);
}

// A pack file as a streamed clip's source.
class PackFileStream final : public SampleStream {
  public:
    explicit PackFileStream(std::shared_ptr<PackFile> file) : _file(std::move(file)) {}
    bool ReadAt(std::size_t offset, std::size_t n, char* out) override {
        return _file->ReadAt(offset, n, out);
    }

  private:
    std::shared_ptr<PackFile> _file;
};

Resources* Current() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->services().resources : nullptr;
}

}  // namespace

// Unsafe paths are refused here as well as by the backend, so that no backend, however
// it reads the pack, is ever asked for one.
ClipRef Resources::LoadClip(std::string_view path) {
    if (!IsSafeRelativePath(path)) return nullptr;
    // An installed pack holds its voices and music compressed.
    if (std::optional<std::string> opus = _backend.ReadPackFile(std::string(path) + ".opus")) {
        const std::string file = std::string(path) + ".opus";
        OpusParse parsed = ParseOggOpus(*opus);
        if (!parsed.packets) {
            Refuse(file, parsed.problem);
            return nullptr;
        }
        const auto samples = static_cast<std::size_t>(parsed.packets->frames) *
                             static_cast<std::size_t>(parsed.packets->channels);
        // A long clip is decoded as it plays, from the compressed packets kept in memory.
        if (samples * 2 >= OPUS_STREAMED_BYTES) {
            auto clip = std::make_shared<AudioClip>();
            clip->name = std::string(path);
            clip->sampleRate = AudioSystem::RATE;
            clip->channels = parsed.packets->channels;
            clip->pcm16Count = samples;
            clip->pcm16Stream = OpusSampleStream(std::move(parsed.packets));
            return clip;
        }
        OpusRead read = ReadOpus(*opus);
        if (!read.clip) {
            Refuse(file, read.problem);
            return nullptr;
        }
        read.clip->name = std::string(path);
        return std::make_shared<const AudioClip>(std::move(*read.clip));
    }
    const std::string file = std::string(path) + ".wav";
    std::optional<std::string> bytes;
    if (std::shared_ptr<PackFile> open = _backend.OpenPackFile(file)) {
        // A long 16-bit clip at the mixer's rate is read as it plays (the background
        // music, the songs); anything else is read whole, and its chunks walked once, by
        // ReadWav.
        if (open->size() >= STREAMED_BYTES) {
            const WavLayout layout =
                ReadWavLayout(open->size(), [&open](std::size_t at, std::size_t n, char* out) {
                    return open->ReadAt(at, n, out);
                });
            if (!layout.problem.empty()) {
                Refuse(file, layout.problem);
                return nullptr;
            }
            if (layout.pcm16 && layout.rate == AudioSystem::RATE &&
                layout.samples * 2 >= STREAMED_BYTES) {
                auto clip = std::make_shared<AudioClip>();
                clip->name = std::string(path);
                clip->sampleRate = layout.rate;
                clip->channels = layout.channels;
                clip->pcm16Count = layout.samples;
                clip->pcm16At = layout.dataAt;
                clip->pcm16Stream = std::make_shared<PackFileStream>(std::move(open));
                return clip;
            }
        }
        if (!PackFileFits(file, open->size())) return nullptr;
        bytes.emplace(open->size(), '\0');
        if (!open->ReadAt(0, bytes->size(), bytes->data())) return nullptr;
    } else {
        bytes = _backend.ReadPackFile(file);
    }
    if (!bytes) return nullptr;
    WavRead read = ReadWav(std::move(*bytes), AudioSystem::RATE);
    if (!read.clip) {
        Refuse(file, read.problem);
        return nullptr;
    }
    read.clip->name = std::string(path);
    return std::make_shared<const AudioClip>(std::move(*read.clip));
}

PictureRef Resources::LoadPicture(std::string_view path) {
    if (!IsSafeRelativePath(path)) return nullptr;
    const std::string file = std::string(path) + ".png";
    // Only the header: the pixels are the desktop backend's, when it first draws them.
    auto bytes = _backend.ReadPackFileStart(file, PNG_START_BYTES);
    if (!bytes) return nullptr;
    PngHeader header = ReadPngHeader(*bytes);
    if (!header.problem.empty()) {
        Refuse(file, header.problem);
        return nullptr;
    }
    auto picture = std::make_shared<Picture>();
    picture->name = std::string(path);
    picture->width = header.width;
    picture->height = header.height;
    picture->slice = {header.sliceLeft, header.sliceTop, header.sliceRight, header.sliceBottom};
    return picture;
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    if (!IsSafeRelativePath(path)) return std::nullopt;
    const std::string file = std::string(path) + ".txt";
    auto bytes = _backend.ReadPackFile(file);
    if (!bytes) return std::nullopt;
    if (int64_t bad = FirstBadUtf8(*bytes); bad >= 0) {
        Refuse(file, "at byte " + std::to_string(bad) + ": not UTF-8 text");
        return std::nullopt;
    }
    return bytes;
}

MeshRef Resources::LoadMesh(std::string_view path) {
    if (!IsSafeRelativePath(path)) return nullptr;
    const std::string file = std::string(path) + ".mesh";
    auto bytes = _backend.ReadPackFile(file);
    if (!bytes) return nullptr;
    auto mesh = ParseMesh(path, *bytes);
    if (!mesh) {
        Refuse(file, mesh.Error().Line());
        return nullptr;
    }
    return mesh.Value();
}

ClipRef Resources::Clip(std::string_view path) {
    Resources* r = Current();
    return r ? r->LoadClip(path) : nullptr;
}

PictureRef Resources::PictureAt(std::string_view path) {
    Resources* r = Current();
    return r ? r->LoadPicture(path) : nullptr;
}

std::optional<std::string> Resources::Text(std::string_view path) {
    Resources* r = Current();
    return r ? r->LoadText(path) : std::nullopt;
}

}  // namespace pw
