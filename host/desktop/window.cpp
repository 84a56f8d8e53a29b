// The desktop window loop. Real time becomes fixed 1/60 s steps through an accumulator; a frame is
// drawn only when something visible changed, otherwise the loop sleeps until the next input or
// the next due timer, so a screen waiting for a child's tap costs almost no CPU.
#include "host/desktop/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/audio/audio.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/frame_clock.h"
#include "engine/gfx/sdl_renderer.h"
#include "engine/gfx/surface_renderer.h"
#include "engine/gfx/textures.h"
#include "engine/platform/files.h"
#include "engine/platform/held_output.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "game/app/app_delegate.h"
#include "host/desktop/data_folder.h"
#include "host/desktop/desktop_host.h"

namespace desktop {

namespace {

using engine::Micros;

constexpr int kBusySteps = 4;      // steps per drawn frame at most when the machine falls behind
constexpr int kIdleSteps = 600;    // after a long idle sleep, up to 10 s are caught up (timers are due)
constexpr int kReapMillis = 1000;  // while a link opener runs, wake now and then to collect it
// A frame is shown in at most so many rectangles (each is a request to the window system of its
// own; a moved picture may be painted in hundreds of small ones).
constexpr std::size_t kShownRects = 16;

// Where the game's picture sits in a window of another size: scaled whole, centred, with bars.
struct Fit {
    float scale;
    SDL_Rect at;
};

Fit fit(int windowWidth, int windowHeight, int gameWidth, int gameHeight) {
    const float scale =
        std::min(float(windowWidth) / float(gameWidth), float(windowHeight) / float(gameHeight));
    const int w = int(float(gameWidth) * scale), h = int(float(gameHeight) * scale);
    return {scale, {(windowWidth - w) / 2, (windowHeight - h) / 2, w, h}};
}

Micros now() {
    static const double perMicro = static_cast<double>(SDL_GetPerformanceFrequency()) / 1e6;
    return static_cast<Micros>(static_cast<double>(SDL_GetPerformanceCounter()) / perMicro);
}

class Loop {
  public:
    // `scaledBySdl`: the renderer is SDL's, whose logical size already gives the mouse and the
    // fingers in the game's pixels when the window has another size.
    Loop(SDL_Window* window, bool vsync, bool scaledBySdl, engine::Size gameSize, DesktopHost& host)
        : window_(window), vsync_(vsync), scaledBySdl_(scaledBySdl), size_(gameSize), host_(host) {}

    void run() {
        engine::Director& director = engine::director();
        clock_.start(now());
        bool idle = false;
        std::optional<SDL_Event> woke;
        while (!quit_ && !director.hasEnded()) {
            // After a sleep the time slept goes to the timers first, so the tap that woke us is
            // not fast-forwarded by it.
            int steps = idle ? advance(kIdleSteps) : 0;
            if (woke) handle(*woke);
            woke.reset();
            SDL_Event event;
            while (SDL_PollEvent(&event)) handle(event);
            if (quit_) break;

            steps += advance(kBusySteps);
            host_.reapChildren();

            if (director.needsRedraw() && (steps > 0 || exposed_)) {
                director.draw(*renderer_);  // presents the frame
                exposed_ = false;
                idle = false;
                if (!vsync_) woke = waitForEvent(engine::kFrame - clock_.pending());
                continue;
            }
            Micros wait = sleepTime(director, clock_.pending());
            idle = wait < 0 || wait > engine::kFrame - clock_.pending();
            if (host_.hasChildren() && (wait < 0 || wait > kReapMillis * 1000)) wait = kReapMillis * 1000;
            woke = waitForEvent(wait);
        }
    }

    void setRenderer(engine::Renderer* renderer) { renderer_ = renderer; }

  private:
    // Steps the director through the real time passed, at most maxSteps frames.
    int advance(int maxSteps) {
        const int steps = clock_.advance(now(), maxSteps);
        for (int i = 0; i < steps; ++i) engine::director().step(engine::kFrame);
        return steps;
    }

    // Sleeps until an event arrives or the time is up; -1 waits for an event.
    std::optional<SDL_Event> waitForEvent(Micros timeout) {
        SDL_Event event;
        const int got = timeout < 0 ? SDL_WaitEvent(&event)
                                    : SDL_WaitEventTimeout(&event, static_cast<int>((timeout + 999) / 1000));
        if (!got) return std::nullopt;
        return event;
    }

    // A point of the window, from its top-left, in the game's space. In a window of another size
    // (full screen) the software renderer shows the game's picture scaled, with bars, so the
    // point is taken back into that picture.
    engine::Vec2 toGame(float x, float y) const {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        if (!scaledBySdl_ && (w != int(size_.width) || h != int(size_.height))) {
            const Fit shown = fit(w, h, int(size_.width), int(size_.height));
            x = (x - float(shown.at.x)) / shown.scale;
            y = (y - float(shown.at.y)) / shown.scale;
        }
        return {x, size_.height - y};
    }

    // A finger's position, 0..1 across the window (across the game's picture where SDL scales).
    engine::Vec2 fingerAt(float x, float y) const {
        if (scaledBySdl_) return toGame(x * size_.width, y * size_.height);
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        return toGame(x * float(w), y * float(h));
    }

    int fingerId(SDL_FingerID finger) {
        auto [it, added] = fingers_.try_emplace(finger, nextFinger_);
        if (added) ++nextFinger_;
        return it->second;
    }

    void background(bool enter) {
        if (enter == inBackground_) return;
        inBackground_ = enter;
        if (enter) {
            app::applicationDidEnterBackground();
        } else {
            // The time away is not game time: timers go on where they stopped.
            clock_.start(now());
            app::applicationWillEnterForeground();
        }
    }

    void toggleFullscreen() {
        const bool full = SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
        redraw();
    }

    void redraw() {
        exposed_ = true;
        if (renderer_) renderer_->invalidate();
        engine::director().markDirty();
    }

    void handle(const SDL_Event& e) {
        engine::Director& director = engine::director();
        switch (e.type) {
            case SDL_QUIT:
            case SDL_APP_TERMINATING:
                quit_ = true;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                background(true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                background(false);
                break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_CLOSE:
                        quit_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                    case SDL_WINDOWEVENT_HIDDEN:
                        background(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    case SDL_WINDOWEVENT_MAXIMIZED:
                    case SDL_WINDOWEVENT_SHOWN:
                        background(false);
                        redraw();
                        break;
                    case SDL_WINDOWEVENT_EXPOSED:
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        redraw();
                        break;
                    default:
                        break;
                }
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                redraw();  // the kept picture is gone
                break;
            case SDL_KEYDOWN:
                if (e.key.repeat) break;
                if (e.key.keysym.sym == SDLK_F11) {
                    toggleFullscreen();
                } else if (e.key.keysym.sym == SDLK_ESCAPE || e.key.keysym.scancode == SDL_SCANCODE_AC_BACK) {
                    director.backKey();
                }
                break;
            // The mouse is one finger; the touches SDL turns into mouse events come as fingers.
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                mouseDown_ = true;
                director.touchBegan(0, toGame(float(e.button.x), float(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
                director.touchMoved(0, toGame(float(e.motion.x), float(e.motion.y)));
                break;
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                    break;
                mouseDown_ = false;
                director.touchEnded(0, toGame(float(e.button.x), float(e.button.y)));
                break;
            // Finger positions are 0..1 across the game's drawing area.
            case SDL_FINGERDOWN:
                director.touchBegan(fingerId(e.tfinger.fingerId), fingerAt(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION:
                director.touchMoved(fingerId(e.tfinger.fingerId), fingerAt(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERUP:
                director.touchEnded(fingerId(e.tfinger.fingerId), fingerAt(e.tfinger.x, e.tfinger.y));
                fingers_.erase(e.tfinger.fingerId);
                break;
            default:
                break;
        }
    }

    SDL_Window* window_;
    engine::Renderer* renderer_ = nullptr;
    bool vsync_;
    bool scaledBySdl_;
    engine::Size size_;
    DesktopHost& host_;
    engine::FrameClock clock_;
    bool quit_ = false;
    bool exposed_ = true;
    bool inBackground_ = false;
    bool mouseDown_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 1;
};

// The software backend in a window: the game is painted straight into the window's surface and
// only the painted rectangles are shown. A window of another size (full screen) is painted from a
// picture of the game's own size, shown scaled, with bars.
class WindowSurfaceRenderer : public engine::SurfaceRenderer {
  public:
    WindowSurfaceRenderer(SDL_Window* window, int width, int height)
        : engine::SurfaceRenderer(nullptr), window_(window), width_(width), height_(height) {}
    ~WindowSurfaceRenderer() override {
        retarget(nullptr);
        if (picture_) SDL_FreeSurface(picture_);
    }
    // The window's surface is made anew when the window changes, which always comes with this.
    void invalidate() override {
        engine::SurfaceRenderer::invalidate();
        lost_ = true;
    }

  protected:
    void paint(const Frame& frame, const std::vector<engine::PixelRect>& damage) override {
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (!screen) return;
        SDL_Surface* into = screen->w == width_ && screen->h == height_ ? screen : picture();
        if (!into) return;
        if (lost_ || into != target()) {
            lost_ = false;
            retarget(into);
            // What the new surface holds is not the last frame.
            engine::SurfaceRenderer::paint(frame, {engine::PixelRect{0, 0, width_, height_}});
            return;
        }
        engine::SurfaceRenderer::paint(frame, damage);
    }

    void show(const std::vector<engine::PixelRect>& damage) override {
        SDL_Surface* screen = SDL_GetWindowSurface(window_);
        if (!screen) return;
        if (target() == screen) {
            std::vector<SDL_Rect> rects;
            for (const engine::PixelRect& r : engine::covering(damage, kShownRects))
                rects.push_back({r.x, r.y, r.w, r.h});
            SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
            return;
        }
        SDL_Rect to = fit(screen->w, screen->h, picture_->w, picture_->h).at;
        SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
        SDL_BlitScaled(picture_, nullptr, screen, &to);
        SDL_UpdateWindowSurface(window_);
    }

  private:
    SDL_Surface* picture() {
        if (!picture_) {
            picture_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_XRGB8888);
            if (picture_) SDL_SetSurfaceBlendMode(picture_, SDL_BLENDMODE_NONE);
        }
        return picture_;
    }

    SDL_Window* window_;
    int width_, height_;
    SDL_Surface* picture_ = nullptr;
    bool lost_ = true;
};

// Mesa's GLX shows a rectangle of the back buffer without swapping buffers, so the back buffer
// keeps the last frame and a frame is painted and shown only where it changed. Null where the
// window is not on X11 through GLX or the driver has no such call.
engine::SdlRenderer::ShowRects rectanglesShown(SDL_Window* window) {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return nullptr;
    using CurrentDisplay = void* (*)();
    using CurrentDrawable = unsigned long (*)();
    using Extensions = const char* (*)(void*, int);
    using CopySubBuffer = void (*)(void*, unsigned long, int, int, int, int);
    const auto display = reinterpret_cast<CurrentDisplay>(SDL_GL_GetProcAddress("glXGetCurrentDisplay"));
    const auto drawable = reinterpret_cast<CurrentDrawable>(SDL_GL_GetProcAddress("glXGetCurrentDrawable"));
    const auto extensions = reinterpret_cast<Extensions>(SDL_GL_GetProcAddress("glXQueryExtensionsString"));
    const auto copy = reinterpret_cast<CopySubBuffer>(SDL_GL_GetProcAddress("glXCopySubBufferMESA"));
    if (!display || !drawable || !extensions || !copy) return nullptr;
    void* x = display();
    const unsigned long target = x ? drawable() : 0;
    // The game's window is on the display's first screen.
    const char* names = x && target ? extensions(x, 0) : nullptr;
    if (!names) return nullptr;
    const std::string list = std::string(" ") + names + " ";
    if (list.find(" GLX_MESA_copy_sub_buffer ") == std::string::npos) return nullptr;
    return [window, x, target, copy](const std::vector<engine::PixelRect>& rects) {
        int w = 0, h = 0;
        SDL_GL_GetDrawableSize(window, &w, &h);
        for (const engine::PixelRect& r : engine::covering(rects, kShownRects))
            copy(x, target, r.x, h - r.y - r.h, r.w, r.h);
    };
}

bool softwareAsked() {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    return driver && std::strcmp(driver, "software") == 0;
}

}  // namespace

SDL_Window* openGameWindow(int width, int height, unsigned flags) {
    flags |= SDL_WINDOW_SHOWN;
    if (!softwareAsked()) {
        // A window made without OpenGL is destroyed and made again by SDL's OpenGL renderer, which
        // shows it twice and costs the launch some 60 ms; without OpenGL the plain one still serves.
        if (SDL_Window* window = SDL_CreateWindow("Kolirama", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                  width, height, flags | SDL_WINDOW_OPENGL))
            return window;
    }
    return SDL_CreateWindow("Kolirama", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
}

std::unique_ptr<engine::Renderer> windowRenderer(SDL_Window* window, int width, int height, bool& vsync,
                                                 SDL_Renderer*& sdl) {
    vsync = false;
    sdl = nullptr;
    if (!softwareAsked()) {
        sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (!sdl) sdl = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        SDL_RendererInfo info{};
        if (sdl && SDL_GetRendererInfo(sdl, &info) == 0 && !(info.flags & SDL_RENDERER_SOFTWARE)) {
            // The game keeps the size it started with; full screen shows it scaled, with bars.
            SDL_RenderSetLogicalSize(sdl, width, height);
            engine::SdlRenderer::ShowRects shown = rectanglesShown(window);
            // Rectangles are shown without waiting for the screen's refresh: the loop keeps time.
            if (shown) SDL_RenderSetVSync(sdl, 0);
            vsync = !shown && (info.flags & SDL_RENDERER_PRESENTVSYNC);
            return std::make_unique<engine::SdlRenderer>(sdl, std::move(shown));
        }
        if (sdl) SDL_DestroyRenderer(sdl);
        sdl = nullptr;
    }
    // Showing a few rectangles is what the software backend is for; a window surface that goes
    // through the GPU would upload the whole picture every frame.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    if (!SDL_GetWindowSurface(window)) return nullptr;
    return std::make_unique<WindowSurfaceRenderer>(window, width, height);
}

Micros sleepTime(engine::Director& director, Micros pending) {
    const Micros nextFrame = engine::kFrame - pending;
    if (director.needsRedraw()) return nextFrame;
    // In the background the clock stands still: actions and timers wait for the foreground.
    if (director.isPaused()) return -1;
    if (director.actions().anyRunning()) return nextFrame;
    const Micros due = director.nextTimerDue();
    return due < 0 ? -1 : std::max(due - pending, nextFrame);
}

bool haveDisplay() {
    for (const char* name : {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(name);
        if (value && *value) return true;
    }
    return false;
}

int runWindow(const Options& options) {
    engine::setLogSinks({[verbose = options.verbose](const std::string& line) {
                             if (verbose) std::cerr << line << "\n";
                         },
                         [](const std::string& line) { std::cerr << line << "\n"; }});
    int started = 0;
    {
        // A video driver that is tried and not there may print on its own (Wayland's about
        // XDG_RUNTIME_DIR); the --verbose log keeps it.
        const engine::HeldLibraryOutput held;
        started = SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
    if (started != 0) {
        std::cerr << "kolirama: cannot open a window (" << SDL_GetError()
                  << "); run it headless: kolirama --headless --trace -\n";
        return 1;
    }
    // When the display cannot be reached SDL falls back to an invisible offscreen window; a
    // game nobody can see must not run unless that driver was asked for.
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (!asked || !*asked) &&
        (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0)) {
        std::cerr
            << "kolirama: the display cannot be reached; run it headless: kolirama --headless --trace -\n";
        SDL_Quit();
        return 1;
    }

    int width = options.width;
    int height = options.height;
    Uint32 flags = 0;
    if (options.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        SDL_DisplayMode mode;
        if (!options.windowGiven && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
            width = mode.w;
            height = mode.h;
        }
    }
    SDL_Window* window = openGameWindow(width, height, flags);
    bool vsync = false;
    SDL_Renderer* sdl = nullptr;
    auto renderer = window ? windowRenderer(window, width, height, vsync, sdl) : nullptr;
    if (!renderer) {
        std::cerr << "kolirama: cannot open a window (" << SDL_GetError()
                  << "); run it headless: kolirama --headless --trace -\n";
        if (window) SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    engine::Director& director = engine::Director::start();
    engine::setAssetRoot(options.assetsDir);
    engine::Textures::get().setRenderer(renderer.get());

    auto store = openSettings(options.storeDir.empty() ? userDataFolder() : options.storeDir);
    // As if an earlier run had stored them.
    for (const auto& [key, value] : options.settings) store->set(key, value);
    director.setStore(std::move(store));
    // A parent changing settings here must know they will not last.
    if (director.store().isShared())
        SDL_SetWindowTitle(
            window,
            "Kolirama (already open elsewhere: this window saves neither its settings nor its progress)");
    else if (director.store().path().empty())
        SDL_SetWindowTitle(window,
                           "Kolirama (no folder to save in: this window saves neither its settings nor its "
                           "progress)");
    director.setRandom(options.seedGiven ? engine::makeSeededRandom(options.seed)
                                         : engine::makeSystemRandom());
    director.setAudio(engine::makeSdlAudio());
    auto host = std::make_unique<DesktopHost>(options.lang);
    DesktopHost& hostRef = *host;
    director.setHost(std::move(host));

    Loop loop(window, vsync, sdl != nullptr, {static_cast<float>(width), static_cast<float>(height)},
              hostRef);
    loop.setRenderer(renderer.get());
    app::libraryLoaded();
    app::rendererInitialised(width, height, options.settings);
    const Micros began = now();
    loop.run();
    engine::log("%llu frames drawn in %.1f s", static_cast<unsigned long long>(renderer->framesDrawn()),
                static_cast<double>(now() - began) / 1e6);

    // Closing the window keeps every setting.
    director.store().flush();
    engine::Director::reset();  // with its textures
    renderer.reset();
    if (sdl) SDL_DestroyRenderer(sdl);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace desktop
