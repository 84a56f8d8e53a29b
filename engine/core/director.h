// The director runs one scene at a time, steps the clock in fixed frames and owns the engine's
// services. There is one director per process at a time: a host makes it with Director::start()
// before anything else, and a test starts a fresh one for a clean world.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/scheduler.h"
#include "engine/core/types.h"
#include "engine/input/touch.h"

namespace engine {

class ActionManager;
class Audio;
class Host;
class Random;
class Renderer;
class Store;
class TouchDispatcher;
class TransitionScene;

class Director {
  public:
    // Drops any director with its scene and services and makes a fresh one.
    static Director& start();
    // The director; asking for it before start() (or after reset()) is a fault and ends the program.
    static Director& get();
    // The director if there is one (for code that may run without one: teardown, a lone node).
    static Director* current();
    // Drops the running scene and every service (shutdown, the end of a test).
    static void reset();

    ~Director();

    // --- window -------------------------------------------------------------------------------
    // The window size in pixels; the content scale factor is always 1.
    Size windowSize() const { return windowSize_; }
    // A new window size (the page was resized, the device turned). The running scene, laid out for
    // another size, is made again for this one if it can be (Scene::setRemake), from the next
    // frame, or laid out again at once (Scene::setRelayout); else it keeps its layout, shown whole
    // at the largest scale that fits and centred, until another scene replaces it. A scene about
    // to run is made or laid out again the same way.
    void setWindowSize(Size pixels);

    // --- scenes -------------------------------------------------------------------------------
    void runWithScene(std::unique_ptr<Scene> scene);
    // Takes effect at the start of the next frame: the old scene exits and is destroyed after
    // the frame that asked for it, the new one enters.
    void replaceScene(std::unique_ptr<Scene> scene);
    Scene* runningScene() const { return running_.get(); }
    // Called with the trace name whenever a scene starts to run (for a transition: when the
    // new scene enters).
    void setSceneObserver(std::function<void(const std::string& name)> fn) { sceneObserver_ = std::move(fn); }
    // Called once a frame at the moment its time passes: after the scene change and the input,
    // which happen at the frame's start, before actions and timers, which happen at its end
    // (paused or not). A trace uses it to give each event the time it really happened at.
    void setFrameTimeObserver(std::function<void()> fn) { frameTimeObserver_ = std::move(fn); }

    // --- clock --------------------------------------------------------------------------------
    // One frame: pending scene change, queued input, actions, timers. Nothing happens while
    // paused except the scene change and input.
    void step(Micros dt = kFrame);
    // Pausing also cancels the touches being held (the application left the screen).
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    Micros time() const { return time_; }  // virtual time stepped so far, paused time excluded
    // Asks the host to end the application after the current frame (the main menu's back key).
    void end() { ended_ = true; }
    bool hasEnded() const { return ended_; }

    // --- drawing ------------------------------------------------------------------------------
    void draw(Renderer& renderer);
    // True when something visible changed since the last draw: a frame that would look like the
    // last one need not be drawn. Node setters report only real changes, so a running action
    // that changes nothing (a delay, a fade that has arrived) costs no drawing.
    bool needsRedraw() const;
    void markDirty() { dirty_ = true; }
    // Time until the next step could change something, for an idle loop that sleeps: the next
    // timer, at most one frame while actions run, 0 with input or a scene change waiting, -1 when
    // nothing is due (or paused).
    Micros nextTimerDue() const;

    // --- input --------------------------------------------------------------------------------
    // Window pixels, origin bottom-left. Delivered at the next step; ignored during transitions.
    void touchBegan(int id, Vec2 windowPoint);
    void touchMoved(int id, Vec2 windowPoint);
    void touchEnded(int id, Vec2 windowPoint);
    void touchCancelled(int id);
    void backKey();
    void setTouchBlocked(bool blocked);  // transitions block touches while they slide

    // --- services -----------------------------------------------------------------------------
    Scheduler& scheduler() { return scheduler_; }
    ActionManager& actions();
    TouchDispatcher& touches();
    Audio& audio();
    Store& store();
    Random& random();
    Host& host();
    void setAudio(std::unique_ptr<Audio> audio);
    void setStore(std::unique_ptr<Store> store);
    void setRandom(std::unique_ptr<Random> random);
    void setHost(std::unique_ptr<Host> host);

    // What the game and the engine's caches keep for one run beside these (the progress record, the
    // printed stamps, the language, the textures), one of each type: made on first use and gone with
    // the director, so a started director is a clean game.
    template <class T>
    T& kept() {
        std::shared_ptr<void>& slot = kept_[std::type_index(typeid(T))];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    // 1, 2, 3, ... from the director's start: seeds for engine parts with a random stream of their
    // own (particle effects), so a run replays the same whatever ran before it in the process.
    std::uint64_t nextSeed() { return ++seeds_; }

    // Nodes removed during a frame are kept here until the frame ends.
    void retire(std::unique_ptr<Node> node);

  private:
    friend class TransitionScene;
    struct InputEvent {
        enum class Kind { Began, Moved, Ended, Cancelled, Back } kind;
        int id;
        Vec2 point;
    };
    Director();
    void applyPendingScene();
    void setRunning(std::unique_ptr<Scene> scene);
    // The running scene shown as the window now is: made again, laid out again, or fitted to it.
    void fitRunning();
    void deliverInput();
    void deliverTouch(const InputEvent& event);
    void deliverBackKey();
    void destroyRetired();
    // The transition ends: `scene` (its incoming scene, still running) becomes the running scene.
    void endTransition(TransitionScene* transition, std::unique_ptr<Scene> scene);

    Size windowSize_{1280, 720};
    std::unique_ptr<Scene> running_;
    std::unique_ptr<Scene> pending_;
    bool hasPending_ = false;
    std::vector<std::unique_ptr<Node>> retired_;
    std::function<void(const std::string&)> sceneObserver_;
    std::function<void()> frameTimeObserver_;
    Scheduler scheduler_;
    std::unique_ptr<ActionManager> actions_;
    std::unique_ptr<TouchDispatcher> touches_;
    std::unique_ptr<Audio> audio_;
    std::unique_ptr<Store> store_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<Host> host_;
    std::vector<InputEvent> input_;
    std::vector<Touch> activeTouches_;
    bool touchBlocked_ = false;
    Micros time_ = 0;
    bool paused_ = false;
    bool ended_ = false;
    bool dirty_ = true;
    std::uint64_t seeds_ = 0;
    // Last, so it goes first: what it keeps may still use the services above as it goes.
    std::map<std::type_index, std::shared_ptr<void>> kept_;
};

// Short forms used all over the game.
inline Director& director() { return Director::get(); }

}  // namespace engine
