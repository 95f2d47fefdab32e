// How a story writes its step table: as data rows that read like the story's table of
// steps, next to the shared player (story_player.h).
//
// A story class S derives from Story<S> and gives, in a static Script(), its shape
// (steps, audio source, what it shows on start), its rows, its wrap clean-up and, for a
// song at the end, its lyrics and cues. One row, in the columns of a step table:
//
//   {step, {coming back, first}, {moved out}, {texts and pictures}, {moved in}, "clip",
//    {other}, when the other cell runs}
//
// and it runs in that order: the coming-back actions only when the previous counter is
// greater than the step, then move-outs, texts and pictures, move-ins, the clip (none
// when it is ""), and the other cell last unless its `OtherAt` says otherwise.
//
// In Script(), after `using namespace story;`, a story names the fields its rows use
// once, above its rows, with the names its field table gives them (content problems
// quote them):
//   const auto G = Elements(&S::gAuis, "gAuis");     G[1], G.Span(0, 2), G.Every()
//   const auto Girl = One(&S::girl, "girl");          a single element field
//   const auto TxtAyeAye = Name(&S::txtAyeAye, "txtAyeAye");   any other field
// Actions:
//   In(...), Out(...)                      move elements in or out, in the order given
//   Text(Label, "text")                    label := text
//   Text(Labels, 0, "text")                labels[0] := text
//   Text(Label, TxtSister)                 label := the string field txtSister
//   Said(Label)                            label := what the row's clip says (voices.tsv)
//   Sprite(Image, Pictures, 2)             image := pictures[2]
//   Sprite(Image, Sister)                  image := the picture field sister
//   Sprites(Objects, Pictures)             the image on objects[i] := pictures[i]
//   Activate(Objects, 0)                   objects[0] made active
//   Pulse(Objects, 2)                      objects[2] the only one whose ButtonSizing is on
//   SongPlaying(false), StopAudio()        the song flag; stop the voice source
//   Call(&S::ShowFirstScene)               one of the story's own operations
// Anything a row names that the content lacks (an index past the array's end, an
// unset field) is skipped when the row runs and reported by CheckContent; a clip the
// pack lacks is a warning of CheckContentWarnings.
#pragma once

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/animated_element.h"
#include "platform/core/game_object.h"
#include "platform/res/picture.h"
#include "platform/res/resources.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text_label.h"
#include "shared/button_sizing.h"
#include "shared/course.h"
#include "shared/lyric_pulse.h"
#include "stories/story_player.h"
#include "stories/voice_lines.h"

namespace pw {

using Problems = std::vector<std::string>;

// Elements of a story: one of an array, a run of it, the whole array, or one field.
template <class S>
struct ElementRef {
    std::vector<AnimatedElement*> S::*array = nullptr;
    AnimatedElement* S::*single = nullptr;
    std::string_view name;
    int32_t first = 0;
    int32_t last = -1;  // inclusive; -1 up to the array's end
    bool every = false;

    // The elements in order; what the content lacks is left out.
    template <class F>
    void ForEach(S& s, F&& f) const {
        if (single) {
            if (s.*single) f(*(s.*single));
            return;
        }
        const std::vector<AnimatedElement*>& v = s.*array;
        const int32_t end = every ? static_cast<int32_t>(v.size()) - 1 : last;
        for (int32_t i = first; i <= end; ++i)
            if (i >= 0 && static_cast<std::size_t>(i) < v.size() && v[i]) f(*v[i]);
    }
    void Check(const S& s, Problems& problems) const {
        if (single) {
            if (!(s.*single)) problems.push_back(std::string(name) + ": not set");
            return;
        }
        const std::vector<AnimatedElement*>& v = s.*array;
        if (!every && static_cast<std::size_t>(last) >= v.size())
            problems.push_back(std::string(name) + ": has " + std::to_string(v.size()) +
                               " elements, the story uses [" + std::to_string(last) + "]");
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!v[i])
                problems.push_back(std::string(name) + "[" + std::to_string(i) + "]: not set");
    }
};

// An array of elements, indexed as rows write it.
template <class S>
struct ElementArray {
    std::vector<AnimatedElement*> S::*array;
    std::string_view name;

    ElementRef<S> operator[](int32_t i) const { return {array, nullptr, name, i, i, false}; }
    ElementRef<S> Span(int32_t first, int32_t last) const {
        return {array, nullptr, name, first, last, false};
    }
    ElementRef<S> Every() const { return {array, nullptr, name, 0, -1, true}; }
};

// A field of a story with the name it has in the story's table, for content problems.
template <class S, class T>
struct Named {
    T S::*member;
    std::string_view name;
};
namespace story {
template <class S, class T>
Named<S, T> Name(T S::*member, std::string_view name) {
    return {member, name};
}

template <class S>
ElementArray<S> Elements(std::vector<AnimatedElement*> S::*array, std::string_view name) {
    return {array, name};
}
template <class S>
ElementRef<S> One(AnimatedElement* S::*single, std::string_view name) {
    return {nullptr, single, name};
}
}  // namespace story

// An action every story has, written once for the player.
struct PlayerAction {
    std::function<void(StoryPlayer&)> run;
};

// One action of a row: what it does, and what it needs of the content.
template <class S>
struct StoryAction {
    std::function<void(S&)> run;
    std::function<void(const S&, Problems&)> check;
    // Set by actions that show their row's clip; a row calls it on its texts cell.
    std::function<void(StoryAction&, std::string_view clip)> bindClip;

    StoryAction(std::function<void(S&)> r, std::function<void(const S&, Problems&)> c)
        : run(std::move(r)), check(std::move(c)) {}
    explicit StoryAction(std::function<void(S&)> r) : run(std::move(r)) {}
    StoryAction(PlayerAction a) : run([f = std::move(a.run)](S& s) { f(s); }) {}
};

template <class S>
using Actions = std::vector<StoryAction<S>>;

namespace detail {
template <class S>
StoryAction<S> Move(std::vector<ElementRef<S>> refs, bool in) {
    return {[refs, in](S& s) {
                for (const ElementRef<S>& r : refs)
                    r.ForEach(s, [in](AnimatedElement& e) { in ? e.MoveIn() : e.MoveOut(); });
            },
            [refs](const S& s, Problems& p) {
                for (const ElementRef<S>& r : refs)
                    r.Check(s, p);
            }};
}
inline std::string Indexed(std::string_view name, int32_t i) {
    return std::string(name) + "[" + std::to_string(i) + "]";
}
inline Image* ImageOn(const GameObject* o) {
    return o ? o->GetComponent<Image>() : nullptr;
}
// v[i], or empty when the content has no such entry.
template <class T>
T At(const std::vector<T>& v, int32_t i) {
    return i >= 0 && static_cast<std::size_t>(i) < v.size() ? v[i] : T{};
}
}  // namespace detail

// The actions rows are written with; a story's Script() says `using namespace story;`.
namespace story {

template <class S, class... More>
StoryAction<S> In(ElementRef<S> first, More... more) {
    return detail::Move<S>({first, more...}, true);
}
template <class S, class... More>
StoryAction<S> Out(ElementRef<S> first, More... more) {
    return detail::Move<S>({first, more...}, false);
}

template <class S>
StoryAction<S> Text(Named<S, RichTextLabel*> label, std::string text) {
    return {[label, text](S& s) {
                if (RichTextLabel* l = s.*label.member) l->text = text;
            },
            [label](const S& s, Problems& p) {
                if (!(s.*label.member)) p.push_back(std::string(label.name) + ": not set");
            }};
}
template <class S>
StoryAction<S> Text(Named<S, std::vector<RichTextLabel*>> labels, int32_t i, std::string text) {
    return {[labels, i, text](S& s) {
                if (RichTextLabel* l = detail::At(s.*labels.member, i)) l->text = text;
            },
            [labels, i](const S& s, Problems& p) {
                if (!detail::At(s.*labels.member, i))
                    p.push_back(detail::Indexed(labels.name, i) + ": not set");
            }};
}

// The label shows the text of its row's clip, as the voices list writes it, so the line
// is written once. A clip the list lacks is a content problem, never an empty bubble.
template <class S>
StoryAction<S> Said(Named<S, RichTextLabel*> label) {
    StoryAction<S> a{[](S&) {}};
    a.bindClip = [label](StoryAction<S>& self, std::string_view clip) {
        const std::string at = std::string(Course::FolderOf(S::TYPE)) + std::string(clip);
        const std::optional<std::string_view> line = VoiceLineOf(at);
        const std::string text(line.value_or(""));
        self.run = [label, text, found = line.has_value()](S& s) {
            if (RichTextLabel* l = s.*label.member; l && found) l->text = text;
        };
        self.check = [label, at, found = line.has_value()](const S& s, Problems& p) {
            if (!(s.*label.member)) p.push_back(std::string(label.name) + ": not set");
            if (!found)
                p.push_back(std::string(label.name) + ": no line in voices.tsv for the clip \"" +
                            at + "\"");
        };
    };
    return a;
}

// A text or a picture the content holds in a field of the story.
template <class S>
StoryAction<S> Text(Named<S, RichTextLabel*> label, Named<S, std::string> text) {
    return {[label, text](S& s) {
                if (RichTextLabel* l = s.*label.member) l->text = s.*text.member;
            },
            [label](const S& s, Problems& p) {
                if (!(s.*label.member)) p.push_back(std::string(label.name) + ": not set");
            }};
}
template <class S>
StoryAction<S> Sprite(Named<S, Image*> image, Named<S, PictureRef> picture) {
    return {[image, picture](S& s) {
                if (s.*image.member) (s.*image.member)->sprite = s.*picture.member;
            },
            [image, picture](const S& s, Problems& p) {
                if (!(s.*image.member)) p.push_back(std::string(image.name) + ": not set");
                if (!(s.*picture.member)) p.push_back(std::string(picture.name) + ": not set");
            }};
}

template <class S>
StoryAction<S> Sprite(Named<S, Image*> image, Named<S, std::vector<PictureRef>> pictures,
                      int32_t i) {
    return {[image, pictures, i](S& s) {
                const auto& v = s.*pictures.member;
                if (s.*image.member && i >= 0 && static_cast<std::size_t>(i) < v.size())
                    (s.*image.member)->sprite = v[i];
            },
            [image, pictures, i](const S& s, Problems& p) {
                if (!(s.*image.member)) p.push_back(std::string(image.name) + ": not set");
                if (!detail::At(s.*pictures.member, i))
                    p.push_back(detail::Indexed(pictures.name, i) + ": not set");
            }};
}

// The image on each of `objects` takes the picture of the same index.
template <class S>
StoryAction<S> Sprites(Named<S, std::vector<GameObject*>> objects,
                       Named<S, std::vector<PictureRef>> pictures) {
    return {[objects, pictures](S& s) {
                const auto& o = s.*objects.member;
                const auto& v = s.*pictures.member;
                for (std::size_t i = 0; i < std::min(o.size(), v.size()); ++i)
                    if (Image* image = detail::ImageOn(o[i])) image->sprite = v[i];
            },
            [objects, pictures](const S& s, Problems& p) {
                const auto& o = s.*objects.member;
                for (std::size_t i = 0; i < o.size(); ++i) {
                    const auto k = static_cast<int32_t>(i);
                    if (!detail::ImageOn(o[i]))
                        p.push_back(detail::Indexed(objects.name, k) + ": needs an Image");
                    if (!detail::At(s.*pictures.member, k))
                        p.push_back(detail::Indexed(pictures.name, k) + ": not set");
                }
            }};
}

template <class S>
StoryAction<S> Activate(Named<S, std::vector<GameObject*>> objects, int32_t i) {
    return {[objects, i](S& s) {
                if (GameObject* o = detail::At(s.*objects.member, i)) o->SetActive(true);
            },
            [objects, i](const S& s, Problems& p) {
                if (!detail::At(s.*objects.member, i))
                    p.push_back(detail::Indexed(objects.name, i) + ": not set");
            }};
}

// Objects[i] starts to pulse and every other one stops, keeping the scale it had.
template <class S>
StoryAction<S> Pulse(Named<S, std::vector<GameObject*>> objects, int32_t i) {
    return {
        [objects, i](S& s) { PulseOnly(s.*objects.member, i); },
        [objects, i](const S& s, Problems& p) {
            const GameObject* o = detail::At(s.*objects.member, i);
            if (!o)
                p.push_back(detail::Indexed(objects.name, i) + ": not set");
            else if (!o->GetComponent<ButtonSizing>())
                p.push_back(detail::Indexed(objects.name, i) + ": no ButtonSizing on " + o->name());
        }};
}

template <class S>
StoryAction<S> Call(void (S::*operation)()) {
    return StoryAction<S>([operation](S& s) { (s.*operation)(); });
}

PlayerAction SongPlaying(bool on);
PlayerAction StopAudio();

// A song cue of a story: at `tenths`, lyrics `in` move in and lyric `pulse` pulses alone.
inline TimelineRow<LyricCue> Cue(int32_t tenths, std::vector<int32_t> in, int32_t pulse) {
    return {{.in = std::move(in), .pulse = pulse}, {tenths}};
}

}  // namespace story

// Where a row's other cell runs among its columns.
enum class OtherAt {
    First,         // right after the coming-back actions
    BeforeMoveIn,  // after texts and pictures
    BeforeClip,    // after the move-ins
    Last,          // after the clip has started
};

template <class S>
struct StoryRow {
    using Elements = std::vector<ElementRef<S>>;
    // Not an aggregate: GCC 12 cannot default a member of this kind in a template.
    StoryRow(int32_t step, Actions<S> comingBack, Elements movedOut, Actions<S> textsAndPictures,
             Elements movedIn, std::string_view clip, Actions<S> other = Actions<S>(),
             OtherAt otherAt = OtherAt::Last)
        : step(step),
          comingBack(std::move(comingBack)),
          movedOut(std::move(movedOut)),
          textsAndPictures(std::move(textsAndPictures)),
          movedIn(std::move(movedIn)),
          clip(clip),
          other(std::move(other)),
          otherAt(otherAt) {
        for (StoryAction<S>& a : this->textsAndPictures)
            if (a.bindClip) a.bindClip(a, clip);
    }

    int32_t step;
    Actions<S> comingBack;
    Elements movedOut;
    Actions<S> textsAndPictures;
    Elements movedIn;
    std::string_view clip;
    Actions<S> other;
    OtherAt otherAt;
};

template <class S>
struct StoryScript {
    StoryShape shape;
    std::vector<StoryRow<S>> rows;
    Actions<S> wrapCleanUp;  // {} for none
    // Song at the end: the lyrics the cues name, and the cues.
    std::vector<AnimatedElement*> S::*lyrics = nullptr;
    std::vector<TimelineRow<LyricCue>> cues = {};
};

// The player bound to one story's script. S gives `static const StoryScript<S>&
// Script()`, built once, and its TYPE.
template <class S>
class Story : public Typed<S, StoryPlayer> {
  public:
    using StoryPlayer::audioSource;
    using StoryPlayer::PlayClip;

    void CheckContent(Problems& problems) const override {
        const S& s = static_cast<const S&>(*this);
        const StoryScript<S>& script = S::Script();
        if (script.shape.audio == StoryAudio::Content && !audioSource) {
            std::string_view field = "audioSource";
            if constexpr (requires { S::VOICE_FIELD; }) field = S::VOICE_FIELD;
            problems.push_back(std::string(field) + ": not set");
        }
        auto check = [&](const Actions<S>& actions) {
            for (const StoryAction<S>& a : actions)
                if (a.check) a.check(s, problems);
        };
        for (const StoryRow<S>& row : script.rows) {
            check(row.comingBack);
            check(row.textsAndPictures);
            check(row.other);
            for (const ElementRef<S>& r : row.movedOut)
                r.Check(s, problems);
            for (const ElementRef<S>& r : row.movedIn)
                r.Check(s, problems);
        }
        check(script.wrapCleanUp);
        // One line per problem, however many rows name the same element.
        std::sort(problems.begin(), problems.end());
        problems.erase(std::unique(problems.begin(), problems.end()), problems.end());
    }
    // A clip the pack lacks leaves its step silent and the story goes on, so it is only a
    // warning. Clips a story plays outside its rows are listed in its OWN_CLIPS.
    void CheckContentWarnings(Problems& warnings) const override {
        std::vector<std::string_view> clips;
        for (const StoryRow<S>& row : S::Script().rows)
            if (!row.clip.empty()) clips.push_back(row.clip);
        if constexpr (requires { S::OWN_CLIPS; })
            clips.insert(clips.end(), S::OWN_CLIPS.begin(), S::OWN_CLIPS.end());
        std::sort(clips.begin(), clips.end());
        clips.erase(std::unique(clips.begin(), clips.end()), clips.end());
        for (std::string_view clip : clips)
            if (const std::string at = path + std::string(clip); !Resources::Clip(at))
                warnings.push_back("no audio clip at \"" + at + "\"");
    }

  protected:
    using Typed<S, StoryPlayer>::Typed;
    // The player's own, named here because the base is a template.
    using StoryPlayer::counter;
    using StoryPlayer::path;
    using StoryPlayer::previousCounter;

    void PlayStory() override {
        S& s = static_cast<S&>(*this);
        for (const StoryRow<S>& row : S::Script().rows)
            if (row.step == counter) return Run(s, row);
    }
    const StoryShape& shape() const override { return S::Script().shape; }
    void WrapCleanUp() override { RunAll(static_cast<S&>(*this), S::Script().wrapCleanUp); }
    std::vector<AnimatedElement*>* songLyrics() override {
        auto lyrics = S::Script().lyrics;
        return lyrics ? &(static_cast<S&>(*this).*lyrics) : nullptr;
    }
    std::span<const TimelineRow<LyricCue>> songCues() const override { return S::Script().cues; }

  private:
    static void RunAll(S& s, const Actions<S>& actions) {
        for (const StoryAction<S>& a : actions)
            a.run(s);
    }
    static void MoveAll(S& s, const std::vector<ElementRef<S>>& refs, bool in) {
        for (const ElementRef<S>& r : refs)
            r.ForEach(s, [in](AnimatedElement& e) { in ? e.MoveIn() : e.MoveOut(); });
    }
    void Run(S& s, const StoryRow<S>& row) {
        auto other = [&](OtherAt at) {
            if (row.otherAt == at) RunAll(s, row.other);
        };
        if (previousCounter > row.step) RunAll(s, row.comingBack);
        other(OtherAt::First);
        MoveAll(s, row.movedOut, false);
        RunAll(s, row.textsAndPictures);
        other(OtherAt::BeforeMoveIn);
        MoveAll(s, row.movedIn, true);
        other(OtherAt::BeforeClip);
        if (!row.clip.empty()) PlayClip(row.clip);
        other(OtherAt::Last);
    }
};

}  // namespace pw
