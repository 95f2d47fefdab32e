#include "backends/ar/vision/vision_feed.h"

#include <chrono>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <opencv2/imgcodecs.hpp>
#include <opencv2/imgproc.hpp>
#include <thread>

#include "backends/ar/vision/camera_source.h"
#include "backends/ar/vision/card_face.h"
#include "backends/ar/vision/card_pose.h"
#include "backends/ar/vision/card_recogniser.h"
#include "backends/ar/vision/card_steadier.h"
#include "backends/ar/vision/card_watcher.h"
#include "backends/ar/vision/picture_decoder.h"
#include "platform/ar/image_target.h"
#include "platform/backend.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reference_screen.h"
#include "platform/core/runtime.h"
#include "platform/space/camera.h"

namespace pw {

namespace {

// The side at which a card's face is drawn to be learnt: about what a camera sees of a
// printed card at arm's length, before the recogniser scales it to its own size.
constexpr int LEARN_SIDE = 800;

struct CardFile {
    std::string name;
    std::string picture;  // the encoded picture from the pack; empty for none
};

struct CardSeen {
    std::string name;
    TrackingStatus status = TrackingStatus::NoPose;
    vision::Corners corners{};
};

// What the feed's thread saw in its newest frame.
struct Seen {
    std::vector<CardSeen> cards;
    cv::Size size;
    CameraPicture picture;
};

std::string Describe(const vision::CameraSource& source) {
    switch (source.kind()) {
        case vision::CameraSource::Kind::Device:
            return "camera " + source.path();
        case vision::CameraSource::Kind::Video:
            return "video " + source.path();
        case vision::CameraSource::Kind::Picture:
            break;
    }
    return "picture " + source.path();
}

// What an exception from OpenCV or the allocator means, in a few words.
std::string Reason(const std::exception& e) {
    if (dynamic_cast<const std::bad_alloc*>(&e)) return "out of memory";
    if (const auto* cv = dynamic_cast<const cv::Exception*>(&e))
        return cv->code == cv::Error::StsNoMem ? "out of memory" : "OpenCV: " + cv->err;
    return e.what();
}

}  // namespace

struct VisionFeed::Worker {
    std::unique_ptr<vision::CameraSource> source;
    FeedPacing pacing = FeedPacing::Live;

    // The main thread's side.
    Runtime* runtime = nullptr;
    ImageTargetTracker* tracker = nullptr;
    Backend* backend = nullptr;
    std::vector<std::pair<std::string, std::string>> targets;  // name, imageName
    std::vector<std::pair<std::string, TrackingStatus>> reported;
    std::vector<vision::Corners> reportedCorners;
    std::optional<CameraPicture> shown;
    double clock = 0;
    bool endNoted = false;

    // Shared, under `m`.
    std::mutex m;
    std::condition_variable wake;
    bool stop = false, paused = false, ended = false;
    std::optional<std::vector<CardFile>> newCards;
    bool haveCards = false;
    long long wanted = 0, done = 0;  // Stepped: frames asked for and looked at
    long long sceneStart = 0;        // frames looked at before the scene's cards came
    bool stillSeen = false;          // Live: the one frame of a picture was looked at
    Seen latest;
    // What went wrong on the feed's thread, for the main thread's log (one line each).
    std::vector<std::string> problems;

    // The source is read on the feed's thread and set (focus) from the main one.
    std::mutex sourceMutex;
    FocusMode focus = FocusMode::Normal;

    std::thread thread;

    void Run();
    std::string Describe() const { return pw::Describe(*source); }
    void Note(std::string line) {
        std::lock_guard lock(m);
        problems.push_back(std::move(line));
    }
    bool Ready() const {
        if (stop || newCards) return true;
        if (paused || !haveCards || ended) return false;
        if (pacing == FeedPacing::Stepped) return done < wanted;
        return !(source->kind() == vision::CameraSource::Kind::Picture && stillSeen);
    }
};

void VisionFeed::Worker::Run() {
    // Everything on this one thread: OpenCV's pool of workers spins between the short
    // tasks a frame gives it, which cost more than they saved.
    cv::setNumThreads(0);
    std::unique_ptr<vision::CardRecogniser> recogniser;
    std::unique_ptr<vision::CardWatcher> watcher;
    std::vector<vision::CardSteadier> steadiers;
    long long serial = 0;
    bool frameFailed = false;  // noted once: a camera that fails once fails often
    auto nextAt = std::chrono::steady_clock::now();
    cv::Mat frame, rgb;
    for (;;) {
        std::optional<std::vector<CardFile>> cards;
        {
            std::unique_lock lock(m);
            wake.wait(lock, [this] { return Ready(); });
            if (stop) return;
            if (newCards) {
                cards = std::move(newCards);
                newCards.reset();
            }
        }
        if (cards) {
            std::vector<vision::CardReference> references;
            for (const CardFile& card : *cards) {
                cv::Mat face;
                try {
                    face = vision::RenderCardFace(card.name, vision::DecodePicture(card.picture),
                                                  LEARN_SIDE);
                } catch (const std::exception& e) {
                    Note("card " + card.name + ": its picture cannot be used (" + Reason(e) +
                         "); its face is the frame alone");
                    face = vision::RenderCardFace(card.name, {}, LEARN_SIDE);
                }
                references.push_back({card.name, face});
            }
            try {
                recogniser = std::make_unique<vision::CardRecogniser>(references);
            } catch (const std::exception& e) {
                Note("the cards cannot be learnt (" + Reason(e) + "); none will be found");
                recogniser =
                    std::make_unique<vision::CardRecogniser>(std::vector<vision::CardReference>{});
            }
            watcher = std::make_unique<vision::CardWatcher>(*recogniser);
            steadiers.assign(references.size(), {});
            std::lock_guard lock(m);
            haveCards = !cards->empty();
            stillSeen = false;
            latest.cards.clear();
            for (const CardFile& card : *cards)
                latest.cards.push_back({card.name});
            continue;
        }
        if (pacing == FeedPacing::Live && source->kind() == vision::CameraSource::Kind::Video) {
            // A video plays at its own rate; after a pause or a slow frame it goes on
            // from now rather than racing to catch up.
            auto now = std::chrono::steady_clock::now();
            if (nextAt > now) {
                // A wait that the end of the feed cuts short: a slow video's next frame
                // may be many seconds away.
                std::unique_lock lock(m);
                if (wake.wait_until(lock, nextAt, [this] { return stop; })) return;
            }
            nextAt = std::max(nextAt, now) + std::chrono::duration_cast<std::chrono::nanoseconds>(
                                                 std::chrono::duration<double>(1 / source->rate()));
        }
        bool read = false;
        try {
            std::lock_guard lock(sourceMutex);
            read = source->Read(frame);
        } catch (const std::exception& e) {
            Note(Describe() + ": no picture can be read from it (" + Reason(e) + ")");
        }
        if (!read) {
            if (!source->problem().empty()) Note(Describe() + ": " + source->problem());
            std::lock_guard lock(m);
            ended = true;
            for (CardSeen& card : latest.cards)
                card.status = TrackingStatus::NoPose;
            done = wanted;
            wake.notify_all();
            continue;
        }
        std::shared_ptr<std::vector<std::uint8_t>> bytes;
        try {
            vision::CardWatcher::Seen watched = watcher->Watch(frame);
            for (size_t i = 0; i < steadiers.size(); ++i) {
                std::optional<vision::Corners> seen;
                for (const vision::Sighting& s : watched.sightings)
                    if (s.card == static_cast<int>(i)) seen = s.corners;
                steadiers[i].Update(seen, frame.size());
            }
            // A frame that shows what the last one showed is not shown again either: the
            // window has nothing new to draw.
            if (watched.look != vision::CardWatcher::Look::Unchanged || !serial) {
                cv::cvtColor(frame, rgb,
                             frame.channels() == 4 ? cv::COLOR_BGRA2RGB : cv::COLOR_BGR2RGB);
                bytes = std::make_shared<std::vector<std::uint8_t>>(rgb.data,
                                                                    rgb.data + rgb.total() * 3);
            }
        } catch (const std::exception& e) {
            // One frame that cannot be looked at (out of memory, say) shows no cards; the
            // feed goes on with the next.
            if (!frameFailed)
                Note(Describe() + ": a picture from it cannot be looked at (" + Reason(e) + ")");
            frameFailed = true;
            for (vision::CardSteadier& steadier : steadiers)
                steadier.Update(std::nullopt, frame.size());
        }
        std::lock_guard lock(m);
        if (latest.cards.size() == steadiers.size())
            for (size_t i = 0; i < steadiers.size(); ++i) {
                latest.cards[i].status = steadiers[i].status();
                latest.cards[i].corners = steadiers[i].corners();
            }
        latest.size = frame.size();
        if (bytes)
            latest.picture = {rgb.cols, rgb.rows, std::move(bytes), ++serial,
                              source->kind() == vision::CameraSource::Kind::Device};
        stillSeen = true;
        ++done;
        wake.notify_all();
    }
}

VisionFeed::VisionFeed(std::unique_ptr<Worker> worker) : _w(std::move(worker)) {
    _w->thread = std::thread([w = _w.get()] { w->Run(); });
}

VisionFeed::~VisionFeed() {
    _frameHook.Reset();
    {
        std::lock_guard lock(_w->m);
        _w->stop = true;
    }
    _w->wake.notify_all();
    _w->thread.join();
}

Result<std::unique_ptr<CameraFeed>> VisionFeed::Open(const std::string& source, FeedPacing pacing) {
    auto opened = vision::CameraSource::Open(source);
    if (!opened) return opened.Error();
    auto worker = std::make_unique<Worker>();
    worker->source = std::move(opened.Value());
    worker->pacing = pacing;
    return std::unique_ptr<CameraFeed>(new VisionFeed(std::move(worker)));
}

std::unique_ptr<CameraFeed> VisionFeed::OpenFirstWebcam(FeedPacing pacing, std::string& note) {
    std::string busy;
    auto source = vision::CameraSource::OpenFirstWebcam(busy);
    if (!source) {
        note = busy.empty() ? "no webcam found; the virtual desk is shown instead"
                            : busy + "; the virtual desk is shown instead";
        return nullptr;
    }
    auto worker = std::make_unique<Worker>();
    worker->source = std::move(source);
    worker->pacing = pacing;
    return std::unique_ptr<CameraFeed>(new VisionFeed(std::move(worker)));
}

std::string VisionFeed::description() const {
    return _w->Describe();
}

void VisionFeed::Attach(Runtime& runtime, ImageTargetTracker& tracker, Backend& backend) {
    _w->runtime = &runtime;
    _w->tracker = &tracker;
    _w->backend = &backend;
    _frameHook = runtime.AddFrameHook(FramePhase::Input, [this](double dt) { BeginFrame(dt); });
}

std::optional<CameraPicture> VisionFeed::picture() const {
    return _w->shown;
}

void VisionFeed::BeginFrame(double dt) {
    Worker& w = *_w;
    // The scene's cards; a change is learnt anew (the feed's thread draws and learns).
    std::vector<std::pair<std::string, std::string>> targets;
    for (const ImageTarget* t : w.tracker->targets())
        targets.emplace_back(t->gameObject()->name(), t->imageName);
    if (targets != w.targets) {
        w.targets = targets;
        std::vector<CardFile> cards;
        for (const auto& [name, image] : targets) {
            std::optional<std::string> bytes =
                image.empty() ? std::nullopt : w.backend->ReadPackFile(image + ".png");
            if (!image.empty() && !bytes)
                Log::Line("card " + name + ": no picture " + image +
                          ".png in the content pack; its face is the frame alone");
            cards.push_back({name, bytes.value_or("")});
        }
        w.reported.clear();
        w.reportedCorners.clear();
        for (const auto& target : targets) {
            w.reported.emplace_back(target.first, TrackingStatus::NoPose);
            w.reportedCorners.push_back({});
        }
        w.clock = 0;
        w.shown.reset();
        std::lock_guard lock(w.m);
        w.newCards = std::move(cards);
        w.haveCards = false;
        w.latest.cards.clear();
        w.wanted = w.done;
        w.sceneStart = w.done;
        w.wake.notify_all();
    }
    if (targets.empty()) return;

    Seen seen;
    {
        std::unique_lock lock(w.m);
        if (w.pacing == FeedPacing::Stepped && !w.paused) {
            // The frames due by now: a picture's one, a video's by its rate from the
            // scene's start; each looked at before this frame goes on.
            w.clock += dt;
            long long due =
                w.source->kind() == vision::CameraSource::Kind::Picture
                    ? 1
                    : static_cast<long long>(std::floor(w.clock * w.source->rate() + 1e-6)) + 1;
            w.wanted = std::max(w.wanted, w.sceneStart + due);
            w.wake.notify_all();
            w.wake.wait(lock,
                        [&w] { return w.stop || w.ended || (!w.newCards && w.done >= w.wanted); });
        }
        seen = w.latest;
        for (const std::string& line : w.problems)
            Log::Line(line);
        w.problems.clear();
        if (w.ended && !w.endNoted) {
            w.endNoted = true;
            Log::Line(description() + ": no more pictures come from it");
        }
    }
    if (seen.picture.rgb) w.shown = seen.picture;

    const Camera* camera = Camera::Main();
    float fov = camera ? camera->fieldOfView : 60;
    for (size_t i = 0; i < seen.cards.size() && i < w.reported.size(); ++i) {
        const CardSeen& card = seen.cards[i];
        auto& [name, status] = w.reported[i];
        if (name != card.name) continue;
        bool shown = card.status != TrackingStatus::NoPose;
        bool moved = shown && card.corners != w.reportedCorners[i];
        if (card.status == status && !moved) continue;
        std::optional<TargetPose> pose;
        if (shown)
            pose = vision::PoseFromCorners(card.corners, seen.size, fov,
                                           ReferenceScreen::Width() / ReferenceScreen::Height());
        w.tracker->Report(name, card.status, pose);
        status = card.status;
        w.reportedCorners[i] = card.corners;
    }
}

bool VisionFeed::SetFocusMode(FocusMode mode) {
    std::lock_guard lock(_w->sourceMutex);
    if (!_w->source->SetFocusMode(mode)) return false;
    _w->focus = mode;
    return true;
}

FocusMode VisionFeed::focusMode() const {
    return _w->focus;
}

void VisionFeed::OnPause(bool paused) {
    {
        std::lock_guard lock(_w->m);
        _w->paused = paused;
    }
    _w->wake.notify_all();
    // Like a device camera reopened after a pause, the feed comes back in normal focus.
    if (!paused) SetFocusMode(FocusMode::Normal);
}

}  // namespace pw
