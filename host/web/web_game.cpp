// The browser's frame and the page's events. With the address's trace=1 the game's trace goes to the console,
// one JSON object a line as a headless trace writes them, with the touches the page handed the game, so a
// browser test can check what the game did.
#include "host/web/web_game.h"

#include <SDL.h>
#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/fields.h"
#include "engine/core/frame_clock.h"
#include "engine/gfx/sdl_renderer.h"
#include "engine/gfx/textures.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "game/app/app_delegate.h"
#include "game/util/utilities.h"
#include "host/desktop/data_folder.h"
#include "host/desktop/window.h"
#include "host/web/web_audio.h"
#include "host/web/web_host.h"

namespace web {

namespace {

constexpr const char* kCanvas = "#canvas";
constexpr int kMaxSteps = 4;     // steps a frame catches up at most when the page falls behind
constexpr int kIdleSteps = 600;  // after a nap, up to 10 s are caught up (timers are due)
// With nothing to do for longer than this the page stops asking for frames until the next timer or
// input: a screen waiting for a tap costs the browser almost nothing.
constexpr engine::Micros kNap = 3 * engine::kFrame;
constexpr int kMouse = 0;  // the mouse's touch id; fingers count from 1
// The page mixes its sound on the main thread, waking for every piece: twice the desktop's
// pieces (2048 samples, about 45 ms) halve those wakes, still soon enough after a tap.
constexpr int kSoundSamples = 2048;
// The most pixels the canvas draws: a large tablet's screen (2560 x 1600) keeps the game's memory
// within its goal.
constexpr double kMaxPixels = 2560.0 * 1600.0;

engine::Micros now() { return static_cast<engine::Micros>(emscripten_get_now() * 1000.0); }

// The console trace: "t" is the game's time, as in a headless trace.
class Trace {
  public:
    void setOn(bool on) { on_ = on; }
    bool on() const { return on_; }
    void event(const std::string& name, const engine::Fields& fields = engine::Fields()) const {
        if (!on_) return;
        const double t = static_cast<double>(engine::director().time()) / 1e6;
        std::string line = "{\"t\":" + engine::Fields::number(t) + ",\"ev\":" + engine::Fields::quote(name);
        if (!fields.empty()) line += "," + fields.body();
        std::printf("%s}\n", line.c_str());
        std::fflush(stdout);
    }

  private:
    bool on_ = false;
};

std::string storeValueJson(const engine::Store::Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const int* n = std::get_if<int>(&value)) return std::to_string(*n);
    return engine::Fields::quote(std::get<std::string>(value));
}

class Game {
  public:
    bool start(const desktop::Options& options, bool traced) {
        trace_.setOn(traced);
        engine::setLogSinks({[this, verbose = options.verbose](const std::string& line) {
                                 trace_.event("log", engine::Fields().add("text", line));
                                 if (verbose) std::cerr << line << "\n";
                             },
                             [this](const std::string& line) {
                                 trace_.event("log", engine::Fields().add("text", line));
                                 std::cerr << line << "\n";
                             }});
        const auto [width, height] = canvasPixels();
        if (width <= 0 || height <= 0) {
            std::cerr << "kolirama: the page has no canvas to play in\n";
            return false;
        }
        // Keys are the canvas's, so the page's own shortcuts (reload, the address bar) still work.
        SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, kCanvas);
        // The game's director first: the renderer made next is handed to its textures.
        engine::Director& director = engine::Director::start();
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 ||
            !(window_ = SDL_CreateWindow("Kolirama", 0, 0, width, height, SDL_WINDOW_OPENGL)) ||
            !makeRenderer()) {
            std::cerr << "kolirama: cannot draw in the page (" << SDL_GetError() << ")\n";
            return false;
        }
        size_ = {static_cast<float>(width), static_cast<float>(height)};

        director.setWindowSize(size_);
        engine::setAssetRoot(options.assetsDir);
        // In the page's memory: the settings last until the page is reloaded.
        auto store =
            desktop::openSettings(options.storeDir.empty() ? desktop::userDataFolder() : options.storeDir);
        // As if an earlier run had stored them.
        for (const auto& [key, value] : options.settings) store->set(key, value);
        // Every save of the settings goes on into the browser's storage (data.js).
        store->setObserver(
            [this](const std::string& key, const engine::Store::Value& value) {
                if (trace_.on())
                    trace_.event("store",
                                 engine::Fields().add("key", key).addRaw("value", storeValueJson(value)));
            },
            [this] {
                trace_.event("flush");
                EM_ASM({
                    if (Module.keepData) Module.keepData();
                });
            });
        if (trace_.on()) {
            director.setSceneObserver([this](const std::string& name) {
                trace_.event("scene", engine::Fields().add("name", name));
            });
        }
        director.setStore(std::move(store));
        director.setRandom(options.seedGiven ? engine::makeSeededRandom(options.seed)
                                             : engine::makeSystemRandom());
        auto audio = std::make_unique<WebAudio>(
            engine::makeSdlAudio(kSoundSamples),
            trace_.on()
                ? engine::makeRecordingAudio([this](const std::string& event, const engine::Fields& fields) {
                      trace_.event(event, fields);
                  })
                : nullptr);
        audio_ = audio.get();
        director.setAudio(std::move(audio));
        director.setHost(std::make_unique<WebHost>(
            options.lang,
            [this](const std::string& event, const engine::Fields& fields) { trace_.event(event, fields); }));

        traceWindow("start");

        emscripten_set_visibilitychange_callback(this, false, onVisibility);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, false, onResize);
        emscripten_set_webglcontextlost_callback(kCanvas, this, false, onContextLost);
        emscripten_set_webglcontextrestored_callback(kCanvas, this, false, onContextRestored);

        SDL_AddEventWatch(onEvent, this);

        app::libraryLoaded();
        app::rendererInitialised(width, height, options.settings);
        clock_.start(now());
        emscripten_set_main_loop_arg(frame, this, 0, false);
        return true;
    }

  private:
    // The canvas draws at the screen's own resolution, its CSS size times the device's pixel ratio
    // (so a tablet shows the pictures drawn at twice the size), up to kMaxPixels.
    static std::pair<int, int> canvasPixels() {
        double cssWidth = 0, cssHeight = 0;
        emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
        const double area = std::max(1.0, cssWidth * cssHeight);
        const double ratio =
            std::max(1.0, std::min(emscripten_get_device_pixel_ratio(), std::sqrt(kMaxPixels / area)));
        return {static_cast<int>(std::lround(cssWidth * ratio)),
                static_cast<int>(std::lround(cssHeight * ratio))};
    }

    // The window's size with the scale and origin of the game's design units in it, so a test can
    // point at what it sees.
    void traceWindow(const char* event) const {
        if (!trace_.on()) return;
        const engine::Vec2 origin = Utilities::getLayerPositionForInnerLayer();
        trace_.event(event, engine::Fields()
                                .addRaw("window", "[" + std::to_string(int(size_.width)) + "," +
                                                      std::to_string(int(size_.height)) + "]")
                                .add("scale", static_cast<double>(Utilities::getScaleNeededForInnerLayer()))
                                .addRaw("origin", "[" + engine::Fields::number(origin.x) + "," +
                                                      engine::Fields::number(origin.y) + "]"));
    }

    // The page was resized or the device turned: the canvas takes its new size at the screen's
    // resolution and the game is laid out again for it.
    static EM_BOOL onResize(int, const EmscriptenUiEvent*, void* self) {
        auto& game = *static_cast<Game*>(self);
        const auto [width, height] = canvasPixels();
        if (width <= 0 || height <= 0 || (width == int(game.size_.width) && height == int(game.size_.height)))
            return false;
        SDL_SetWindowSize(game.window_, width, height);
        game.size_ = {static_cast<float>(width), static_cast<float>(height)};
        app::windowResized(width, height);
        game.traceWindow("window");
        wake(self);
        return false;
    }

    static void frame(void* self) { static_cast<Game*>(self)->frame(); }

    void frame() {
        // After a nap the time slept goes to the timers first, so the tap that woke the page is not
        // fast-forwarded by it.
        if (napped_) advance(kIdleSteps);
        napped_ = false;
        SDL_Event event;
        while (SDL_PollEvent(&event)) handle(event);
        if (background_) return;
        advance(kMaxSteps);
        engine::Director& director = engine::director();
        if (!lost_ && director.needsRedraw()) director.draw(*renderer_);
        const engine::Micros wait = desktop::sleepTime(director, clock_.pending());
        if (wait < 0 || wait > kNap) nap(wait);
    }

    void advance(int maxSteps) {
        const int steps = clock_.advance(now(), maxSteps);
        for (int i = 0; i < steps; ++i) engine::director().step(engine::kFrame);
    }

    // No frames until `wait` has passed (-1: until an input); any event wakes the page sooner.
    void nap(engine::Micros wait) {
        napping_ = napped_ = true;
        emscripten_pause_main_loop();
        if (wait >= 0) alarm_ = emscripten_set_timeout(wake, static_cast<double>(wait) / 1000.0, this);
    }

    static void wake(void* self) {
        auto& game = *static_cast<Game*>(self);
        if (!game.napping_) return;
        game.napping_ = false;
        if (game.alarm_) emscripten_clear_timeout(game.alarm_);
        game.alarm_ = 0;
        emscripten_resume_main_loop();
    }

    // SDL calls it as each event comes from the page, inside the page's own handler of it: an input
    // or a window change ends a nap, and the first touch, click or key starts the sound there, where
    // every browser lets it.
    static int onEvent(void* self, SDL_Event* e) {
        if (e->type == SDL_FINGERDOWN || e->type == SDL_MOUSEBUTTONDOWN || e->type == SDL_KEYDOWN)
            static_cast<Game*>(self)->input();
        wake(self);
        return 1;
    }

    bool makeRenderer() {
        sdl_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
        if (!sdl_) return false;
        // The page's canvas keeps its pixels between frames (index.html makes its context so), so
        // a frame is painted only where it changed; the browser shows the canvas after the frame.
        renderer_ = std::make_unique<engine::SdlRenderer>(sdl_, [](const std::vector<engine::PixelRect>&) {});
        engine::Textures::get().setRenderer(renderer_.get());
        return true;
    }

    // The browser asks before it would make a sound; its first touch, click or key lets it, and a
    // later one lets it start again where the browser refused outside one.
    void input() {
        if (audio_->isOpen()) {
            audio_->touched();
            return;
        }
        audio_->open();
        trace_.event("sound");
    }

    void touch(SDL_EventType type, int id, engine::Vec2 at) {
        engine::Director& director = engine::director();
        const char* phase = type == SDL_FINGERDOWN ? "began" : type == SDL_FINGERMOTION ? "moved" : "ended";
        if (type == SDL_FINGERDOWN) {
            director.touchBegan(id, at);
        } else if (type == SDL_FINGERMOTION) {
            director.touchMoved(id, at);
        } else {
            director.touchEnded(id, at);
        }
        if (!trace_.on()) return;
        // In design units, as a headless script's points.
        const float scale = Utilities::getScaleNeededForInnerLayer();
        const engine::Vec2 origin = Utilities::getLayerPositionForInnerLayer();
        trace_.event("touch",
                     engine::Fields()
                         .add("phase", phase)
                         .add("id", id)
                         .addRaw("at", "[" + engine::Fields::number((at.x - origin.x) / scale) + "," +
                                           engine::Fields::number((at.y - origin.y) / scale) + "]"));
    }

    engine::Vec2 fingerPoint(const SDL_TouchFingerEvent& f) const {
        return {f.x * size_.width, size_.height - f.y * size_.height};
    }

    int fingerId(SDL_FingerID finger) {
        auto [it, added] = fingers_.try_emplace(finger, nextFinger_);
        if (added) ++nextFinger_;
        return it->second;
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
            // A finger's position is 0..1 across the canvas.
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
                touch(static_cast<SDL_EventType>(e.type), fingerId(e.tfinger.fingerId),
                      fingerPoint(e.tfinger));
                break;
            case SDL_FINGERUP:
                touch(SDL_FINGERUP, fingerId(e.tfinger.fingerId), fingerPoint(e.tfinger));
                fingers_.erase(e.tfinger.fingerId);
                break;
            // The mouse is one finger; the mouse events SDL makes of touches are not counted again
            // (and the page keeps the browser from making its own).
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                touch(SDL_FINGERDOWN, kMouse, {float(e.button.x), size_.height - float(e.button.y)});
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                touch(SDL_FINGERMOTION, kMouse, {float(e.motion.x), size_.height - float(e.motion.y)});
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                    break;
                mouseDown_ = false;
                touch(SDL_FINGERUP, kMouse, {float(e.button.x), size_.height - float(e.button.y)});
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && e.key.keysym.sym == SDLK_ESCAPE) engine::director().backKey();
                break;
            default:
                break;
        }
    }

    // Straight from the page's event, not at the next frame: a hidden page gets no frames.
    void background(bool enter) {
        if (enter == background_) return;
        background_ = enter;
        trace_.event(enter ? "background" : "foreground");
        audio_->setAway(enter);
        if (enter) {
            app::applicationDidEnterBackground();
        } else {
            // The time away is not game time: timers go on where they stopped.
            clock_.start(now());
            napped_ = false;
            app::applicationWillEnterForeground();
            wake(this);
        }
    }

    static EM_BOOL onVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        static_cast<Game*>(self)->background(e->hidden);
        return false;
    }

    // Saying yes lets the browser restore the context later.
    static EM_BOOL onContextLost(int, const void*, void* self) {
        static_cast<Game*>(self)->lost_ = true;
        static_cast<Game*>(self)->trace_.event("context", engine::Fields().add("state", "lost"));
        return true;
    }

    // Everything on the GPU is gone: a new renderer, whose pictures come again from the package.
    static EM_BOOL onContextRestored(int, const void*, void* self) {
        auto& game = *static_cast<Game*>(self);
        engine::Textures::get().setRenderer(nullptr);
        game.renderer_.reset();
        SDL_DestroyRenderer(game.sdl_);
        if (!game.makeRenderer()) {
            engine::warn("the drawing context came back but no renderer starts on it (%s)", SDL_GetError());
            return false;
        }
        game.lost_ = false;
        game.trace_.event("context", engine::Fields().add("state", "restored"));
        app::rendererInitialised(static_cast<int>(game.size_.width), static_cast<int>(game.size_.height));
        wake(self);
        return true;
    }

    Trace trace_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    std::unique_ptr<engine::SdlRenderer> renderer_;
    WebAudio* audio_ = nullptr;
    engine::Size size_{};
    engine::FrameClock clock_;
    bool background_ = false;
    bool napping_ = false;  // the browser is not asked for frames
    bool napped_ = false;   // the next frame catches up the time of the nap
    long alarm_ = 0;        // the timeout that ends the nap
    bool lost_ = false;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
};

}  // namespace

bool startGame(const desktop::Options& options, bool traced) {
    // The page's game lives as long as the page.
    static Game game;
    return game.start(options, traced);
}

}  // namespace web
