/*
 * Turns encoded pictures and videos into BGR frames, pulling the data through FFmpeg by way of two
 * callbacks on an open descriptor or a block of memory. Opening builds a demuxer, a decoder and
 * their buffers as one object, which is kept only if the whole setup succeeds. Reading then moves
 * packets from the demuxer to the decoder, and its frames through a scaler into the caller's
 * matrix. The input outlives that object, so rewinding throws the decoder away and opens the same
 * input again from its first byte. A thread-local flag carries size refusals from the log callback
 * back to the call that caused them.
 */
#include "backends/ar/vision/video_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace pw::vision {

namespace {

// Demuxers that read one file and make their streams from its header: no playlists, no
// sequences of pictures, nothing that opens another file or adds streams as it goes.
constexpr const char* ONE_FILE_FORMATS =
    "avi,mov,matroska,ogg,gif,apng,ivf,nut,asf,yuv4mpegpipe,mjpeg,h264,hevc,m4v,"
    "bmp_pipe,jpeg_pipe,png_pipe,webp_pipe,tiff_pipe,pgm_pipe,ppm_pipe,pbm_pipe,pam_pipe,"
    "pfm_pipe,hdr_pipe,j2k_pipe,sgi_pipe,sunrast_pipe,qoi_pipe,pcx_pipe,xwd_pipe";

constexpr int IO_BUFFER = 1 << 15;
// Packets in a row that give no picture before a file counts as broken from there on.
constexpr int MAX_BAD_PACKETS = 64;

// Set when FFmpeg refuses a frame for its size on this thread: its decoders say so only
// in a message ("Picture size WxH is invalid", "... exceeds specified max pixel count").
thread_local bool t_refusedForSize = false;

// Compares the unformatted message, so the match on "%ux%u" also guarantees that the first two
// arguments are unsigned ints. Whatever doesn't match is dropped without output.
void QuietLog(void*, int, const char* format, va_list args) {
    constexpr char SIZE[] = "Picture size %ux%u";
    if (!format || std::strncmp(format, SIZE, sizeof SIZE - 1) != 0) return;
    va_list copy;
    va_copy(copy, args);
    const unsigned width = va_arg(copy, unsigned), height = va_arg(copy, unsigned);
    va_end(copy);
    // Widened before multiplying: 65536 x 65536 would wrap to 0 in 32 bits. The same message also
    // reports sizes such as 0x0, which must not count as too large.
    if (static_cast<unsigned long long>(width) * height >
        static_cast<unsigned long long>(VideoFile::MAX_PIXELS))
        t_refusedForSize = true;
}

// FFmpeg has one log callback for the whole process, so this silences its other users here too.
void QuietLibrary() {
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_callback(QuietLog); });
}

int RefuseOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) {
    return AVERROR(EPERM);
}

}  // namespace

// A non-negative `fd` selects the file, whose position the kernel keeps; `at` is used for `bytes`
// alone.
struct VideoFile::Input {
    int fd = -1;        // a file, or
    std::string bytes;  // bytes in memory
    std::int64_t at = 0;

    ~Input() {
        if (fd >= 0) ::close(fd);
    }
    bool Restart() {
        at = 0;
        return fd < 0 || ::lseek(fd, 0, SEEK_SET) == 0;
    }
    // FFmpeg's read callback. The end must be reported as AVERROR_EOF, since a plain 0 is not an
    // end to it; a short count is fine.
    static int Read(void* opaque, std::uint8_t* to, int size) {
        auto& in = *static_cast<Input*>(opaque);
        if (in.fd >= 0) {
            ssize_t got;
            do
                got = ::read(in.fd, to, static_cast<std::size_t>(size));
            while (got < 0 && errno == EINTR);
            if (got < 0) return AVERROR(EIO);
            return got == 0 ? AVERROR_EOF : static_cast<int>(got);
        }
        const auto left = static_cast<std::int64_t>(in.bytes.size()) - in.at;
        if (left <= 0) return AVERROR_EOF;
        const int n = static_cast<int>(std::min<std::int64_t>(left, size));
        std::memcpy(to, in.bytes.data() + in.at, static_cast<std::size_t>(n));
        in.at += n;
        return n;
    }
    // FFmpeg's seek callback. AVSEEK_SIZE asks for the total length and must leave the position
    // alone; AVSEEK_FORCE is a flag mixed into `whence`, so it is masked off before the
    // comparisons.
    static std::int64_t Seek(void* opaque, std::int64_t offset, int whence) {
        auto& in = *static_cast<Input*>(opaque);
        whence &= ~AVSEEK_FORCE;
        if (in.fd >= 0) {
            if (whence == AVSEEK_SIZE) {
                struct stat st {};
                return ::fstat(in.fd, &st) == 0 ? st.st_size : AVERROR(EIO);
            }
            const off_t to = ::lseek(in.fd, offset, whence);
            return to < 0 ? AVERROR(EIO) : to;
        }
        const auto size = static_cast<std::int64_t>(in.bytes.size());
        if (whence == AVSEEK_SIZE) return size;
        std::int64_t to = whence == SEEK_SET   ? offset
                          : whence == SEEK_CUR ? in.at + offset
                          : whence == SEEK_END ? size + offset
                                               : -1;
        // A refused seek leaves `at` as it was. Landing exactly on `size` is allowed, and the next
        // Read reports the end.
        if (to < 0 || to > size) return AVERROR(EINVAL);
        in.at = to;
        return to;
    }
};

// What one pass over the input needs. Members start null, so Open can drop it half built at any
// early return.
struct VideoFile::Decoder {
    AVIOContext* io = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    // The scaler's output: its own buffer, rows padded as its vector code needs (it
    // writes past the end of a row of a tightly packed picture).
    std::uint8_t* bgr[4] = {};
    // sws_scale takes arrays of four planes; packed BGR uses the first entry and the rest stay
    // zero.
    int bgrStride[4] = {};
    int bgrWidth = 0, bgrHeight = 0;
    int stream = -1;
    bool draining = false;

    // Makes `bgr` fit a picture, keeping the buffer while the size stays the same, so a steady
    // video allocates once.
    bool Fit(int width, int height) {
        if (bgr[0] && width == bgrWidth && height == bgrHeight) return true;
        av_freep(&bgr[0]);
        bgrWidth = bgrHeight = 0;
        // Rows a multiple of 64 bytes with 64 to spare, and a spare row at the end.
        const std::size_t stride = (static_cast<std::size_t>(width) * 3 + 127) / 64 * 64;
        // For a width of 100, a row holds 300 bytes and the stride is (300 + 127) / 64 * 64 = 384;
        // for 64 it is 192 bytes in 256.
        bgr[0] =
            static_cast<std::uint8_t*>(av_malloc(stride * (static_cast<std::size_t>(height) + 1)));
        if (!bgr[0]) return false;
        bgrStride[0] = static_cast<int>(stride);
        bgrWidth = width;
        bgrHeight = height;
        return true;
    }

    ~Decoder() {
        av_freep(&bgr[0]);
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
        // Freed through the context and not through the pointer Open allocated, because FFmpeg may
        // have replaced the buffer meanwhile. The format context goes first, as it still refers to
        // `io`.
        if (io) av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

VideoFile::VideoFile(std::unique_ptr<Input> input) : _input(std::move(input)) {}

VideoFile::~VideoFile() = default;

std::unique_ptr<VideoFile> VideoFile::OpenFile(const std::string& path, Problem& problem) {
    auto input = std::make_unique<Input>();
    // Not blocking on a pipe's other end; only a regular file is read.
    input->fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat st {};
    // Checks the opened descriptor, not the path, so what is tested is what will be read. On
    // refusal, Input's destructor closes it.
    if (input->fd < 0 || ::fstat(input->fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        problem = Problem::NotReadable;
        return nullptr;
    }
    std::unique_ptr<VideoFile> file(new VideoFile(std::move(input)));
    problem = file->Open();
    if (problem != Problem::None) return nullptr;
    return file;
}

std::unique_ptr<VideoFile> VideoFile::OpenBytes(std::string bytes, Problem& problem) {
    auto input = std::make_unique<Input>();
    input->bytes = std::move(bytes);
    std::unique_ptr<VideoFile> file(new VideoFile(std::move(input)));
    problem = file->Open();
    if (problem != Problem::None) return nullptr;
    return file;
}

// Builds into a local Decoder and stores it last. Since the old one is closed first, a failure
// leaves `_decoder` null and Read returns false.
VideoFile::Problem VideoFile::Open() {
    QuietLibrary();
    Close();
    if (!_input->Restart()) return Problem::NotReadable;
    auto d = std::make_unique<Decoder>();
    auto* buffer = static_cast<unsigned char*>(av_malloc(IO_BUFFER));
    if (!buffer) return Problem::NotReadable;
    d->io =
        avio_alloc_context(buffer, IO_BUFFER, 0, _input.get(), &Input::Read, nullptr, &Input::Seek);
    // The context takes over the buffer only once it exists; until then it has to be freed here.
    if (!d->io) {
        av_free(buffer);
        return Problem::NotReadable;
    }
    d->format = avformat_alloc_context();
    if (!d->format) return Problem::NotReadable;
    d->format->pb = d->io;
    // Tells FFmpeg that `pb` belongs to the caller, so closing the format leaves it for ~Decoder.
    d->format->flags |= AVFMT_FLAG_CUSTOM_IO;
    d->format->io_open = &RefuseOpen;
    d->format->format_whitelist = av_strdup(ONE_FILE_FORMATS);
    // On failure the context is freed and the pointer cleared; the I/O stays ours.
    if (avformat_open_input(&d->format, "", nullptr, nullptr) < 0) return Problem::NotReadable;
    // No avformat_find_stream_info: it decodes frames with FFmpeg's defaults, uncapped.
    const AVCodec* codec = nullptr;
    d->stream = av_find_best_stream(d->format, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (d->stream < 0 || !codec) return Problem::NotReadable;
    // Lets the demuxer skip sound and other streams; Read still checks the index of what arrives.
    for (unsigned i = 0; i < d->format->nb_streams; ++i)
        if (static_cast<int>(i) != d->stream) d->format->streams[i]->discard = AVDISCARD_ALL;
    const AVStream* stream = d->format->streams[d->stream];
    const AVCodecParameters* parameters = stream->codecpar;
    // The limit is on area, not on sides: 8192 x 2048 is exactly MAX_PIXELS and passes.
    if (static_cast<long long>(parameters->width) * parameters->height > MAX_PIXELS)
        return Problem::TooLarge;
    d->codec = avcodec_alloc_context3(codec);
    if (!d->codec || avcodec_parameters_to_context(d->codec, parameters) < 0)
        return Problem::NotReadable;
    // The encoded data may state another size than the container did, so the decoder holds the
    // limit itself as well.
    d->codec->max_pixels = MAX_PIXELS;
    // With one thread, decoding and its log messages stay on the calling thread, where
    // `t_refusedForSize` is read.
    d->codec->thread_count = 1;
    // An earlier file on this thread may have left the flag set.
    t_refusedForSize = false;
    if (avcodec_open2(d->codec, codec, nullptr) < 0)
        return t_refusedForSize ? Problem::TooLarge : Problem::NotReadable;
    d->frame = av_frame_alloc();
    d->packet = av_packet_alloc();
    if (!d->frame || !d->packet) return Problem::NotReadable;
    AVRational rate =
        stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    // 30000/1001 gives about 29.97; a zero in either part gives 0 rather than a division by zero.
    _rate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    _decoder = std::move(d);
    _problem = Problem::None;
    return Problem::None;
}

void VideoFile::Close() {
    _decoder.reset();
}

bool VideoFile::Rewind() {
    _problem = Open();
    return _problem == Problem::None;
}

// Asks the decoder for a frame first and feeds it a packet only when it wants more, since one
// packet can yield several frames or none. `bad` counts unusable frames and rejected packets
// within this call, and the 65th ends the file.
bool VideoFile::Read(cv::Mat& frame) {
    if (!_decoder) return false;
    Decoder& d = *_decoder;
    t_refusedForSize = false;
    int bad = 0;
    for (;;) {
        const int got = avcodec_receive_frame(d.codec, d.frame);
        if (got == 0) {
            const AVFrame& f = *d.frame;
            const long long pixels = static_cast<long long>(f.width) * f.height;
            if (f.width > 0 && f.height > 0 && pixels <= MAX_PIXELS && f.format >= 0) {
                // Returns the same scaler while size and format are unchanged, otherwise frees it
                // and makes another, so the result must replace the old pointer.
                d.scaler = sws_getCachedContext(
                    d.scaler, f.width, f.height, static_cast<AVPixelFormat>(f.format), f.width,
                    f.height, AV_PIX_FMT_BGR24, SWS_BILINEAR, nullptr, nullptr, nullptr);
                if (d.scaler && d.Fit(f.width, f.height) &&
                    sws_scale(d.scaler, f.data, f.linesize, 0, f.height, d.bgr, d.bgrStride) ==
                        f.height) {
                    // The Mat only wraps the scaler's buffer, which the next frame overwrites;
                    // copyTo gives the caller pixels of its own.
                    cv::Mat(f.height, f.width, CV_8UC3, d.bgr[0], d.bgrStride[0]).copyTo(frame);
                    av_frame_unref(d.frame);
                    return true;
                }
            }
            av_frame_unref(d.frame);
            if (++bad > MAX_BAD_PACKETS) break;
            continue;
        }
        if (got == AVERROR_EOF) return false;  // the end, all frames given
        if (got != AVERROR(EAGAIN)) break;
        // Nothing more can be fed after the flush, so asking again would loop forever.
        if (d.draining) return false;
        const int read = av_read_frame(d.format, d.packet);
        if (read < 0) {
            // The end of the file: what the decoder still holds comes out.
            d.draining = true;
            // A null packet starts the flush; later receives give the held frames and then
            // AVERROR_EOF.
            avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        if (d.packet->stream_index != d.stream) {
            av_packet_unref(d.packet);
            continue;
        }
        const int sent = avcodec_send_packet(d.codec, d.packet);
        av_packet_unref(d.packet);
        if (sent < 0 && sent != AVERROR(EAGAIN) && ++bad > MAX_BAD_PACKETS) break;
        if (t_refusedForSize) break;
    }
    // Reached only by the breaks. A normal end returns earlier with `_problem` still None, which
    // is how callers tell the two apart.
    _problem = t_refusedForSize ? Problem::TooLarge : Problem::NotReadable;
    Close();
    return false;
}

std::string Describe(VideoFile::Problem problem) {
    switch (problem) {
        case VideoFile::Problem::TooLarge:
            return "the picture is larger than 4096 x 4096 pixels";
        case VideoFile::Problem::NotReadable:
        case VideoFile::Problem::None:
            break;
    }
    return "not a picture or video this app can read";
}

}  // namespace pw::vision
