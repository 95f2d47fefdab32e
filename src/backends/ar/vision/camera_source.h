// Where camera frames come from: a V4L2 device, a video file or a picture file, opened
// as the path says (never through a shell). A picture is one frame for ever; a video
// plays at its own rate and starts again at its end; a device gives what it sees.
// Files are read through video_file.h (a PNG through libpng): a file with one frame is a
// picture, whatever its format, and no frame larger than VideoFile::MAX_PIXELS is decoded.
//
// Opening fails with one line that names the path and what is wrong, in words a parent
// can act on; a file that breaks later (a damaged video) ends as if it had ended.
// Frames are BGR and stay in memory: nothing here writes a picture anywhere.
#pragma once

#include <memory>
#include <opencv2/core.hpp>
#include <opencv2/videoio.hpp>
#include <string>

#include "backends/ar/vision/video_file.h"
#include "platform/ar/tracking.h"
#include "platform/core/result.h"

namespace pw::vision {

class CameraSource {
  public:
    enum class Kind { Device, Video, Picture };

    // The source a path names: a device under /dev, else a picture file, else a video.
    static Result<std::unique_ptr<CameraSource>> Open(const std::string& path);
    // The first webcam that opens (/dev/video0 to 9), or none; a webcam that is there but
    // busy says so in `busy`.
    static std::unique_ptr<CameraSource> OpenFirstWebcam(std::string& busy);

    Kind kind() const { return _kind; }
    const std::string& path() const { return _path; }
    // Frames a second: a video's own, a device's (30 when it does not say).
    double rate() const { return _rate; }

    // The next frame into `frame`; false when there is none (a device gone, a file
    // broken). A picture gives its one frame every time.
    bool Read(cv::Mat& frame);

    // The auto-focus control of a device, where it has one; a file has none.
    bool SetFocusMode(FocusMode mode);
    // Why a video stopped giving frames other than by coming to its end (a frame too
    // large to decode, say); empty when it did not.
    const std::string& problem() const { return _problem; }

  private:
    CameraSource() = default;

    Kind _kind = Kind::Picture;
    std::string _path;
    double _rate = 30;
    cv::VideoCapture _capture;  // a device
    std::unique_ptr<VideoFile> _video;
    cv::Mat _picture;
    std::string _problem;
    bool _restarted = false;  // a video started again and gave nothing since
};

}  // namespace pw::vision
