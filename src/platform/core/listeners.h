// Listeners that code adds to a control: a button's clicks, a toggle's changes.
//
// A listener added with an owner (the behaviour that wires the control) is called only
// while the owner's object lives, and dropped once it has gone: a behaviour may wire a
// control that outlives it (a button on a surviving object, a template's option wired
// by the manager) without guarding its own `this`. Listeners are called in the order
// they were added, from a copy, so a listener may add or remove listeners.
#pragma once

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace pw {

template <class... Args>
class Listeners {
  public:
    using Fn = std::function<void(Args...)>;

    // Bound to `owner`: called while its object lives.
    int Add(const Component& owner, Fn fn) { return Add(owner.lifetime(), true, std::move(fn)); }
    // Unbound, for code that outlives the control (tests, tools, hosts).
    int Add(Fn fn) { return Add({}, false, std::move(fn)); }
    void Remove(int id) {
        std::erase_if(_entries, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { _entries.clear(); }
    std::size_t size() const {
        return static_cast<std::size_t>(std::count_if(_entries.begin(), _entries.end(),
                                                      [](const Entry& e) { return e.live(); }));
    }

    // Calls every live listener; an exception's text goes to `onError` and the others
    // still run.
    template <class OnError>
    void Call(const OnError& onError, Args... args) {
        std::erase_if(_entries, [](const Entry& e) { return !e.live(); });
        const auto entries = _entries;
        for (const Entry& e : entries) {
            if (!e.live()) continue;  // an earlier listener destroyed the owner
            try {
                e.fn(args...);
            } catch (const std::exception& ex) {
                onError(std::string(ex.what()));
            } catch (...) {
                onError(std::string("an unknown exception"));
            }
        }
    }

  private:
    struct Entry {
        int id;
        std::weak_ptr<const void> owner;
        bool owned;
        Fn fn;
        bool live() const { return !owned || !owner.expired(); }
    };
    int Add(std::weak_ptr<const void> owner, bool owned, Fn fn) {
        // Listeners of owners that have gone leave here too, not only when the control
        // is used: a control that outlives many screens is wired again by each of them.
        std::erase_if(_entries, [](const Entry& e) { return !e.live(); });
        _entries.push_back({_nextId, std::move(owner), owned, std::move(fn)});
        return _nextId++;
    }

    std::vector<Entry> _entries;
    int _nextId = 1;
};

}  // namespace pw
