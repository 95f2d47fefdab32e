// A registration that lasts as long as its handle.
//
// Whatever a service, a backend or a behaviour adds to something that may outlive it (a
// frame hook, a scene-loaded listener, a service slot) comes back as a Subscription;
// the registration is undone when the handle goes out of scope or is reset. If the host
// went first, the handle does nothing: it holds only a weak view of the host's life.
// Hosts keep a std::shared_ptr<const void> for that purpose (Runtime::lifetime()).
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace pw {

class [[nodiscard]] Subscription {
  public:
    Subscription() = default;
    Subscription(std::weak_ptr<const void> host, std::function<void()> undo)
        : _host(std::move(host)), _undo(std::move(undo)) {}
    Subscription(Subscription&& other) noexcept
        : _host(std::move(other._host)), _undo(std::exchange(other._undo, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            _host = std::move(other._host);
            _undo = std::exchange(other._undo, nullptr);
        }
        return *this;
    }
    // A copy is empty: a behaviour copied from a template registers its own.
    Subscription(const Subscription&) {}
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        auto undo = std::exchange(_undo, nullptr);
        if (undo && !_host.expired()) undo();
        _host.reset();
    }
    bool active() const { return _undo && !_host.expired(); }

  private:
    std::weak_ptr<const void> _host;
    std::function<void()> _undo;
};

}  // namespace pw
