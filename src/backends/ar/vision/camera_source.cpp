/*
 * Turns a path into a source of frames and hands them out one at a time. Open settles whether the
 * source is a device, a video or a picture and fills the matching member; Read and SetFocusMode
 * then branch on that kind, so Open must have succeeded first. OpenFirstWebcam builds on both,
 * opening device nodes in turn and keeping the first that yields a frame. OpenCV exceptions are
 * caught here and become a failed result or false.
 */
#include "backends/ar/vision/camera_source.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <opencv2/core/utils/logger.hpp>
#include <opencv2/imgproc.hpp>

#include "backends/ar/camera/camera_feed.h"
#include "backends/ar/vision/picture_decoder.h"

namespace pw::vision {

namespace {

// OpenCV's own warnings (a backend it tried, a codec it lacks) would follow our one
// line with several of its own.
void QuietLibrary() {
    // The level is global to OpenCV in the process, so this silences its other users too.
    cv::utils::logging::setLogLevel(cv::utils::logging::LOG_LEVEL_SILENT);
}

// 256 MiB. It bounds only the PNG path, which reads the whole file into memory before decoding.
constexpr std::uintmax_t MAX_PICTURE_BYTES = 256u << 20;

bool IsPng(std::string_view bytes) {
    static constexpr unsigned char SIGNATURE[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return bytes.size() >= sizeof SIGNATURE &&
           std::memcmp(bytes.data(), SIGNATURE, sizeof SIGNATURE) == 0;
}

}  // namespace

// A failure at any step returns early and the half-filled source is destroyed with its pointer.
Result<std::unique_ptr<CameraSource>> CameraSource::Open(const std::string& path) {
    QuietLibrary();
    // The constructor is private, so std::make_unique could not reach it.
    std::unique_ptr<CameraSource> source(new CameraSource());
    source->_path = path;
    std::error_code ec;
    try {
        if (IsCameraDevicePath(path)) {
            source->_kind = Kind::Device;
            // The error_code overloads report by value; a filesystem exception would slip past the
            // catch below, which takes only cv::Exception.
            if (!std::filesystem::exists(path, ec))
                return Fail("no camera there (is the webcam plugged in?)", path);
            if (!source->_capture.open(path, cv::CAP_V4L2))
                return Fail("the camera does not open (it may be in use by another program)", path);
            double fps = source->_capture.get(cv::CAP_PROP_FPS);
            // A rate outside this range, or NaN, leaves the default of 30: 25 is taken, 0 or 1000
            // is not.
            if (fps > 0 && fps < 240) source->_rate = fps;
            return source;
        }
        if (!std::filesystem::is_regular_file(path, ec))
            return Fail("no such picture or video file", path);
        std::ifstream in(path, std::ios::binary);
        std::string bytes(8, '\0');
        in.read(bytes.data(), 8);
        // A file shorter than eight bytes keeps only what was read, so a 3-byte file fails the
        // length test in IsPng and goes on to VideoFile.
        bytes.resize(static_cast<std::size_t>(in.gcount()));
        VideoFile::Problem problem = VideoFile::Problem::None;
        if (IsPng(bytes)) {
            source->_kind = Kind::Picture;
            // When the size cannot be read, file_size returns the largest uintmax_t, so that file
            // is refused here too.
            if (std::filesystem::file_size(path, ec) > MAX_PICTURE_BYTES)
                return Fail("the picture is too large a file", path);
            // The stream stands just after the signature, so appending the rest makes the buffer
            // the complete file.
            bytes.append(std::istreambuf_iterator<char>(in), {});
            source->_picture = DecodePicture(bytes, &problem);
            if (source->_picture.channels() == 4)
                cv::cvtColor(source->_picture, source->_picture, cv::COLOR_BGRA2BGR);
            if (source->_picture.empty())
                return Fail(problem == VideoFile::Problem::TooLarge ? Describe(problem)
                                                                    : "the picture cannot be read",
                            path);
            return source;
        }
        // Any other picture or a video, by its contents: one frame is a picture.
        source->_video = VideoFile::OpenFile(path, problem);
        if (!source->_video) return Fail(Describe(problem), path);
        cv::Mat first, second;
        if (!source->_video->Read(first)) return Fail(Describe(source->_video->problem()), path);
        // No second frame and no problem means a single picture; with a problem, the file is
        // refused rather than shown as a still.
        if (!source->_video->Read(second)) {
            if (source->_video->problem() != VideoFile::Problem::None)
                return Fail(Describe(source->_video->problem()), path);
            source->_kind = Kind::Picture;
            source->_picture = first;
            source->_video.reset();
            return source;
        }
        source->_kind = Kind::Video;
        // Telling the kinds apart used up two frames, so playback has to go back to the first.
        if (!source->_video->Rewind()) return Fail(Describe(source->_video->problem()), path);
        double fps = source->_video->rate();
        if (fps > 0 && fps < 240) source->_rate = fps;
        return source;
    } catch (const cv::Exception&) {
        return Fail("not a picture or video this app can read", path);
    }
}

// Only the first failure is kept in `busy`, and it stays set even if a later node works, so it has
// meaning only when the result is null.
std::unique_ptr<CameraSource> CameraSource::OpenFirstWebcam(std::string& busy) {
    for (int i = 0; i < 10; ++i) {
        std::string path = "/dev/video" + std::to_string(i);
        std::error_code ec;
        if (!std::filesystem::exists(path, ec)) continue;
        auto source = Open(path);
        if (source) {
            cv::Mat frame;
            // This probe consumes the device's first frame; the caller's reading starts with the
            // next.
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
                // Assigning a cv::Mat shares its pixels, so a caller that draws on the frame must
                // clone it first or it alters the stored picture.
                frame = _picture;
                return !frame.empty();
            case Kind::Device:
                return _capture.read(frame) && !frame.empty();
            case Kind::Video:
                if (!_video) return false;
                if (_video->Read(frame)) {
                    _restarted = false;
                    return true;
                }
                // A frame refused for its size stops the video: played again, it would
                // come again.
                if (_video->problem() == VideoFile::Problem::TooLarge) {
                    _problem = Describe(_video->problem());
                    return false;
                }
                // The end: from the start again, unless the start gives nothing either.
                if (_restarted) return false;
                // Set before the recursive call, this flag limits it to one level. After the last
                // of three frames, the next Read rewinds, returns frame one and clears the flag;
                // if the rewound video gives nothing, the inner call returns false.
                _restarted = true;
                if (!_video->Rewind()) return false;
                return Read(frame);
        }
    } catch (const cv::Exception&) {
    }
    return false;
}

bool CameraSource::SetFocusMode(FocusMode mode) {
    // A file has no focus to change, so only Normal counts as granted.
    if (_kind != Kind::Device) return mode == FocusMode::Normal;
    try {
        switch (mode) {
            case FocusMode::ContinuousAuto:
                return _capture.set(cv::CAP_PROP_AUTOFOCUS, 1);
            case FocusMode::Normal:
                // The camera's own way: auto-focus where it has one, else fixed focus.
                _capture.set(cv::CAP_PROP_AUTOFOCUS, 1);
                // The result of the set is ignored, since a fixed-focus camera refusing it is
                // already in its normal state.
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
