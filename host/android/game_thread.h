// The Android activity calls the game from its UI thread (touches, pause, resume, the surface's
// size); the game runs on its own thread, once a display frame. Calls are queued here and done at
// the start of the game thread's next frame, in the order they came.
#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/core/frame_clock.h"
#include "engine/core/types.h"

namespace android {

struct HostEvent {
    enum class Kind {
        Surface,
        TouchBegan,
        TouchMoved,
        TouchEnded,
        TouchCancelled,
        BackKey,
        Background,
        Foreground
    };
    Kind kind;
    int finger = 0;
    float x = 0;  // window pixels from the top-left, as Android gives them
    float y = 0;
    int width = 0;  // the surface's size in pixels
    int height = 0;
};

class GameThread {
  public:
    // beforeStart runs on the game's thread just before the game starts (it gives the director
    // its store, sound, random source and host).
    explicit GameThread(std::function<void()> beforeStart) : beforeStart_(std::move(beforeStart)) {}

    // Any thread.
    void post(const HostEvent& event);

    // The game's thread, once a display frame: does what was posted, then steps the game through the
    // real time passed (now, in microseconds of a steady clock) and draws when something changed.
    // The first surface event starts the game.
    void frame(engine::Micros now);

  private:
    void handle(const HostEvent& event, engine::Micros now);

    std::function<void()> beforeStart_;
    std::mutex mutex_;
    std::vector<HostEvent> posted_;
    engine::FrameClock clock_;
    bool started_ = false;
    bool background_ = false;
    float height_ = 0;  // the surface's height, to turn Android's y-down points into the game's y-up
};

}  // namespace android
