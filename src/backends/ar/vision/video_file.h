// Pictures and videos read through FFmpeg's libraries, for the camera and the cards.
//
// A file is read from the descriptor it was opened with, and bytes from memory: never by
// name, so a name with a pattern in it is not a sequence of pictures, and no protocol,
// playlist or other file that the contents name is ever opened. Only demuxers of one
// file each are taken. Every frame is capped by pixels before it is decoded (a header
// can claim any size, and the decoder would allocate it), and FFmpeg's own messages are
// kept off stderr: a failure is the caller's one line.
#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <string>

namespace pw::vision {

class VideoFile {
  public:
    // No camera picture or card needs more: 4096 x 4096.
    static constexpr long long MAX_PIXELS = 4096LL * 4096;

    enum class Problem { None, NotReadable, TooLarge };

    // The file at `path`, or the encoded `bytes`; null with `problem` saying why.
    static std::unique_ptr<VideoFile> OpenFile(const std::string& path, Problem& problem);
    static std::unique_ptr<VideoFile> OpenBytes(std::string bytes, Problem& problem);
    ~VideoFile();
    VideoFile(const VideoFile&) = delete;
    VideoFile& operator=(const VideoFile&) = delete;

    // The next frame, BGR; false at the end, or when no further frame can be decoded
    // (problem() then says why).
    bool Read(cv::Mat& frame);
    // Back to the first frame; false when the file no longer opens.
    bool Rewind();
    // Frames a second as the file gives them; 0 when it does not say.
    double rate() const { return _rate; }
    Problem problem() const { return _problem; }

  private:
    struct Input;
    struct Decoder;
    explicit VideoFile(std::unique_ptr<Input> input);
    Problem Open();
    void Close();

    std::unique_ptr<Input> _input;
    std::unique_ptr<Decoder> _decoder;
    double _rate = 0;
    Problem _problem = Problem::None;
};

// What `problem` means, for the end of a line that names the file.
std::string Describe(VideoFile::Problem problem);

}  // namespace pw::vision
