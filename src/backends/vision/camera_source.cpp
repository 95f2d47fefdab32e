#include "backends/vision/camera_source.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>

#include "backends/camera/camera_feed.h"
#include "backends/vision/picture_decoder.h"

namespace pw::vision {

namespace {

// OpenCV's own warnings (a backend it tried, a codec it lacks) would follow our one
// line with several of its own.
void QuietLibrary() {
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
}

constexpr std::uintmax_t MAX_PICTURE_BYTES = 256u << 20;

}  // namespace

Result<std::unique_ptr<CameraSource>> CameraSource::Open(const std::string& path) {
    QuietLibrary();
    std::unique_ptr<CameraSource> source(new CameraSource());
    source->_path = path;
    std::error_code ec;
    try {
        if (IsCameraDevicePath(path)) {
            source->_kind = Kind::Device;
            if (!std::filesystem::exists(path, ec))
                return Fail("no camera there (is the webcam plugged in?)", path);
            if (!source->_capture.open(path, cv::CAP_V4L2))
                return Fail("the camera does not open (it may be in use by another program)", path);
            double fps = source->_capture.get(cv::CAP_PROP_FPS);
            if (fps > 0 && fps < 240) source->_rate = fps;
            return source;
        }
        if (!std::filesystem::is_regular_file(path, ec))
            return Fail("no such picture or video file", path);
        if (cv::haveImageReader(path)) {
            source->_kind = Kind::Picture;
            std::ifstream in(path, std::ios::binary);
            std::string bytes;
            if (std::filesystem::file_size(path, ec) <= MAX_PICTURE_BYTES)
                bytes.assign(std::istreambuf_iterator<char>(in), {});
            source->_picture = DecodePicture(bytes);
            if (source->_picture.channels() == 4)
                cv::cvtColor(source->_picture, source->_picture, cv::COLOR_BGRA2BGR);
            if (source->_picture.empty()) return Fail("the picture cannot be read", path);
            return source;
        }
        // A video by its contents; only decoders that take the path as a file, so a
        // name with a pattern in it is never read as a sequence of pictures.
        source->_kind = Kind::Video;
        bool opened = source->_capture.open(path, cv::CAP_FFMPEG) ||
                      source->_capture.open(path, cv::CAP_OPENCV_MJPEG);
        cv::Mat first;
        if (!opened || !source->_capture.read(first) || first.empty())
            return Fail("not a picture or video this app can read", path);
        source->_capture.set(cv::CAP_PROP_POS_FRAMES, 0);
        double fps = source->_capture.get(cv::CAP_PROP_FPS);
        if (fps > 0 && fps < 240) source->_rate = fps;
        return source;
    } catch (const cv::Exception&) {
        return Fail("not a picture or video this app can read", path);
    }
}

std::unique_ptr<CameraSource> CameraSource::OpenFirstWebcam(std::string& busy) {
    for (int i = 0; i < 10; ++i) {
        std::string path = "/dev/video" + std::to_string(i);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        auto source = Open(path);
        if (source) {
            cv::Mat frame;
            if (source.Value()->Read(frame)) return std::move(source.Value());
            // A node that gives no pictures (a webcam's metadata node) is not a camera.
            continue;
        }
        if (busy.empty()) busy = source.Error().Line();
    }
    return nullptr;
}

bool CameraSource::Read(cv::Mat& frame) {
    try {
        switch (_kind) {
            case Kind::Picture:
                frame = _picture;
                return !frame.empty();
            case Kind::Device:
                return _capture.read(frame) && !frame.empty();
            case Kind::Video:
                if (_capture.read(frame) && !frame.empty()) {
                    _restarted = false;
                    return true;
                }
                // The end: from the start again, unless the start gives nothing either.
                if (_restarted) return false;
                _restarted = true;
                _capture.set(cv::CAP_PROP_POS_FRAMES, 0);
                return Read(frame);
        }
    } catch (const cv::Exception&) {
    }
    return false;
}

bool CameraSource::SetFocusMode(FocusMode mode) {
    if (_kind != Kind::Device) return mode == FocusMode::Normal;
    try {
        switch (mode) {
            case FocusMode::ContinuousAuto:
                return _capture.set(cv::CAP_PROP_AUTOFOCUS, 1);
            case FocusMode::Normal:
                // The camera's own way: auto-focus where it has one, else fixed focus.
                _capture.set(cv::CAP_PROP_AUTOFOCUS, 1);
                return true;
            case FocusMode::Infinity:
                // Manual focus at its far end (V4L2's absolute focus counts towards near).
                return _capture.set(cv::CAP_PROP_AUTOFOCUS, 0) &&
                       _capture.set(cv::CAP_PROP_FOCUS, 0);
            case FocusMode::TriggerAuto:
            case FocusMode::Macro:
                return false;  // no such control through V4L2's focus settings
        }
    } catch (const cv::Exception&) {
    }
    return false;
}

}  // namespace pw::vision
