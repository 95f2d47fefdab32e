// Timed routines: C++20 coroutines owned by the behaviour that started them.
//
//   Routine Blink() {
//       co_await WaitForSeconds(0.5);   // resumes in the routine phase of the first
//       ...                             // frame whose time reached now + 0.5 s
//       co_await NextFrame();           // resumes in the next frame's routine phase
//   }
//   StartCoroutine(Blink());
//
// StartCoroutine runs the routine at once, inside the call, up to its first wait. The
// runtime then resumes it at most once per frame, never in the frame it began waiting.
// A routine ends when it returns, or when the object of its behaviour is destroyed;
// an exception escaping it ends it and is reported as an error.
#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace pw {

class Routine {
  public:
    struct promise_type {
        double resumeTime = 0;      // frame time the routine waits for
        long long resumeFrame = 0;  // first frame in which it may resume
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (_handle) _handle.destroy();
            _handle = std::exchange(other._handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (_handle) _handle.destroy();
    }

    // Gives up ownership of the coroutine frame (to the scheduler).
    Handle Release() { return std::exchange(_handle, {}); }

  private:
    explicit Routine(Handle h) : _handle(h) {}
    Handle _handle;
};

// Suspends the routine until `seconds` of frame time have passed.
struct WaitForSeconds {
    explicit WaitForSeconds(double s) : seconds(s) {}
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

// Suspends the routine until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

}  // namespace pw
