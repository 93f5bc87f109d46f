/*
 * Ties a C++20 coroutine to the wait it is suspended on. A co_await on a wait object hands the
 * promise to that object's Apply and then suspends, so the wait's details live in the promise, not
 * in the awaiter. A Coroutine owns its frame until Release gives the handle away.
 */
#pragma once
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

class Behaviour;

// A timed routine written as a C++20 coroutine. Start it with Behaviour::StartCoroutine; it runs at
// once up to its first wait, and belongs to the behaviour that started it.
class Coroutine {
public:
    enum class Wait { None, Seconds, SecondsRealtime, NextFrame, EndOfFrame, Until, Child };

    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct Awaiter {
        // While false, the co_await suspends; true lets the coroutine run on without giving up
        // control.
        bool ready = false;
        bool await_ready() const noexcept { return ready; }
        void await_suspend(std::coroutine_handle<>) const noexcept {}
        void await_resume() const noexcept {}
    };

    struct promise_type {
        Wait wait = Wait::None;
        double until = 0;
        std::function<bool()> predicate;
        uint64_t childId = 0;
        Behaviour* owner = nullptr;

        Coroutine get_return_object() { return Coroutine(Handle::from_promise(*this)); }
        // The body doesn't run until the handle is first resumed, which leaves time to fill in the
        // promise.
        std::suspend_always initial_suspend() noexcept { return {}; }
        // Staying suspended at the end keeps the frame valid, so done() can still be asked; the
        // handle's holder has to destroy it.
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        // Accepts types that have a matching Apply. A temporary Coroutine goes to the overload
        // below, since a non-template wins over an equally good template.
        template <class W> Awaiter await_transform(W w) {
            w.Apply(*this);
            return {};
        }
        Awaiter await_transform(Coroutine&& nested);
    };

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    // The source is left with an empty handle, so the frame is destroyed once.
    Coroutine(Coroutine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Coroutine& operator=(Coroutine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    // Afterwards the destructor has nothing to destroy, and the caller is responsible for the
    // frame.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Game time: frozen while the time scale is 0.
struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    void Apply(Coroutine::promise_type& p) const;
};

struct WaitForSecondsRealtime {
    float seconds;
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    void Apply(Coroutine::promise_type& p) const;
};

struct NextFrame {
    void Apply(Coroutine::promise_type& p) const;
};

// Resumes at the very end of the frame, after rendering.
struct EndOfFrame {
    void Apply(Coroutine::promise_type& p) const;
};

struct WaitUntil {
    std::function<bool()> predicate;
    explicit WaitUntil(std::function<bool()> pred) : predicate(std::move(pred)) {}
    void Apply(Coroutine::promise_type& p) const;
};
