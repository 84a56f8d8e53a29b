// The headless driver. Events carry the virtual time they happened at: the start at 0.000; in frame
// k, the scene change and the input at the frame's start, (k - 1)/60 s, and what actions and timers
// do at its end, k/60 s. So a delay set by a tap shows exactly: a 0.4 s sound comes 0.400 s after
// the tap. Frames are counted, not timed, so nothing depends on the machine's speed.
#include "host/desktop/headless.h"

#include <SDL.h>

#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>

#include "engine/audio/audio.h"
#include "engine/core/director.h"
#include "engine/core/dump.h"
#include "engine/core/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/surface_renderer.h"
#include "engine/gfx/textures.h"
#include "engine/platform/files.h"
#include "engine/platform/host.h"
#include "engine/platform/log.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"
#include "game/app/app_delegate.h"
#include "game/util/utilities.h"
#include "host/desktop/data_folder.h"
#include "host/desktop/desktop_host.h"
#include "host/desktop/script.h"
#include "host/desktop/settings_warning.h"
#include "host/desktop/window.h"

namespace desktop {

namespace {

constexpr int kDefaultFrames = 600;  // 10 s of virtual time without a script
constexpr int kFinger = 0;

// SIGTERM or SIGINT (a benchmark stopping a run midway, Ctrl-C): the run ends after the frame in
// progress, as at the end of its script, so the trace is complete and closed.
volatile std::sig_atomic_t stopSignal = 0;

extern "C" void askToStop(int signal) { stopSignal = signal; }

// Our handlers for the length of a run, the earlier ones back after it. SDL (which starts a window
// with --drawn) is told to leave them: its own would turn the signal into a quit event that no one
// reads here.
class StopOnSignals {
  public:
    StopOnSignals() {
        stopSignal = 0;
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        struct sigaction action {};
        action.sa_handler = askToStop;
        action.sa_flags = SA_RESTART;  // a file being read or written when it comes is not broken off
        sigemptyset(&action.sa_mask);
        takeOver(SIGTERM, action, term_);
        takeOver(SIGINT, action, interrupt_);
    }
    ~StopOnSignals() {
        sigaction(SIGTERM, &term_, nullptr);
        sigaction(SIGINT, &interrupt_, nullptr);
        SDL_ResetHint(SDL_HINT_NO_SIGNAL_HANDLERS);
    }
    StopOnSignals(const StopOnSignals&) = delete;
    StopOnSignals& operator=(const StopOnSignals&) = delete;

  private:
    // Only a signal left to its default: one the caller ignores (a shell's background job ignores
    // SIGINT) stays ignored.
    static void takeOver(int signal, const struct sigaction& ours, struct sigaction& earlier) {
        sigaction(signal, nullptr, &earlier);
        if (earlier.sa_handler == SIG_DFL) sigaction(signal, &ours, nullptr);
    }

    struct sigaction term_ {};
    struct sigaction interrupt_ {};
};

const char* signalName(int signal) { return signal == SIGINT ? "SIGINT" : "SIGTERM"; }

// One JSON object a line: "t", "ev", then the event's own fields in the order they were added.
class Trace {
  public:
    explicit Trace(std::ostream* out) : out_(out) {}
    void setFrame(long long frame) { frame_ = frame; }
    void event(std::string_view name, const engine::Fields& fields = engine::Fields()) {
        if (!out_) return;
        char t[32];
        std::snprintf(t, sizeof t, "%.3f", static_cast<double>(frame_) / 60.0);
        *out_ << "{\"t\":" << t << ",\"ev\":" << engine::Fields::quote(name);
        if (!fields.empty()) *out_ << "," << fields.body();
        *out_ << "}\n";
        failed_ = failed_ || !*out_;
    }
    // After "exit" nothing more is written, whatever the shutdown logs or stores.
    void close() {
        if (out_) failed_ = failed_ || !out_->flush();
        out_ = nullptr;
    }
    // A write failed (a full disk, /dev/full): the trace is not whole.
    bool failed() const { return failed_; }

  private:
    std::ostream* out_;
    bool failed_ = false;
    long long frame_ = 0;
};

// The host of a headless run: the language of --lang (else English), links recorded instead of
// opened, the settings warning recorded and shown as the window shows it (so screenshots have it).
class RecordingHost : public engine::Host {
  public:
    RecordingHost(std::string language, Trace& trace) : language_(std::move(language)), trace_(trace) {}
    std::optional<std::string> language() override { return language_; }
    void openURL(const std::string& link) override {
        trace_.event("url", engine::Fields().add("link", link));
    }
    void warnSettings() override {
        trace_.event("warn");
        showSettingsWarning();
    }
    // A fixed first day (Monday 5 January 2026) that turns with the virtual clock, so a run's
    // days, like its trace, are the same every time.
    int today() override {
        return kFirstDay + static_cast<int>(engine::director().time() / engine::seconds(86400));
    }

  private:
    static constexpr int kFirstDay = 20458;
    std::string language_;
    Trace& trace_;
};

std::string storeValueJson(const engine::Store::Value& value) {
    if (const bool* b = std::get_if<bool>(&value)) return *b ? "true" : "false";
    if (const int* n = std::get_if<int>(&value)) return std::to_string(*n);
    return engine::Fields::quote(std::get<std::string>(value));
}

bool readScript(const std::string& source, std::string& text, std::ostream& errors) {
    if (source == "-") {
        text.assign(std::istreambuf_iterator<char>(std::cin), std::istreambuf_iterator<char>());
        return true;
    }
    const auto file = engine::readFile(source);
    if (!file) {
        errors << "kolirama: cannot read the script " << source << "\n";
        return false;
    }
    text = *file;
    return true;
}

// Plays the game frame by frame and turns script commands into the host's calls.
class Session {
  public:
    Session(const Options& options, Trace& trace, std::ostream& errors)
        : options_(options), trace_(trace), errors_(errors) {}

    void start() {
        engine::Director& director = engine::director();
        const std::string lang = options_.lang ? gameLanguageForOption(*options_.lang) : "en";

        // Script points are design units; the mapping is fixed for the run and read before the
        // trace starts so its layout log lines stay out of it.
        engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
        director.setWindowSize({static_cast<float>(options_.width), static_cast<float>(options_.height)});
        scale_ = Utilities::getScaleNeededForInnerLayer();
        origin_ = Utilities::getLayerPositionForInnerLayer();

        trace_.event("start", engine::Fields()
                                  .addRaw("window", "[" + std::to_string(options_.width) + "," +
                                                        std::to_string(options_.height) + "]")
                                  .addRaw("seed", std::to_string(options_.seed))
                                  .add("lang", lang));
        engine::setLogSinks({[this](const std::string& line) {
                                 trace_.event("log", engine::Fields().add("text", line));
                                 if (options_.verbose) errors_ << line << "\n";
                             },
                             [this](const std::string& line) {
                                 trace_.event("log", engine::Fields().add("text", line));
                                 errors_ << line << "\n";
                             }});

        engine::setAssetRoot(options_.assetsDir);
        if (options_.drawn) openWindow();
        if (!renderer_) renderer_ = std::make_unique<engine::NullRenderer>();
        engine::Textures::get().setRenderer(renderer_.get());

        std::unique_ptr<engine::Store> store;
        if (options_.storeDir.empty()) {
            store = std::make_unique<engine::Store>(engine::Store::inMemory());
        } else {
            store = openSettings(options_.storeDir);
        }
        // As if an earlier run had stored them: before the observer, so they are not traced.
        for (const auto& [key, value] : options_.settings) store->set(key, value);
        store->setObserver(
            [this](const std::string& key, const engine::Store::Value& value) {
                trace_.event("store",
                             engine::Fields().add("key", key).addRaw("value", storeValueJson(value)));
            },
            [this] { trace_.event("flush"); });
        director.setStore(std::move(store));
        director.setRandom(engine::makeSeededRandom(options_.seed));
        director.setAudio(engine::makeRecordingAudio(
            [this](const std::string& event, const engine::Fields& fields) { trace_.event(event, fields); },
            options_.microphone));
        director.setHost(std::make_unique<RecordingHost>(lang, trace_));
        director.setSceneObserver(
            [this](const std::string& name) { trace_.event("scene", engine::Fields().add("name", name)); });
        director.setFrameTimeObserver([this] { trace_.setFrame(++frames_); });

        app::libraryLoaded();
        app::rendererInitialised(options_.width, options_.height, options_.settings);
    }

    ~Session() {
        renderer_.reset();
        if (sdl_) SDL_DestroyRenderer(sdl_);
        if (window_) {
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
        }
    }

    // A screenshot could not be written.
    bool fileFailed() const { return fileFailed_; }
    // What the frames of the run cost: those in which anything changed on screen, and the pixels
    // a renderer painted in them.
    engine::Fields frameCost() const {
        return engine::Fields()
            .addRaw("drawn", std::to_string(renderer_->framesDrawn()))
            .addRaw("pixels", std::to_string(renderer_->pixelsDrawn()));
    }

    // False once the game asked to end, or a signal asked the run to stop.
    bool frame() {
        engine::Director& director = engine::director();
        if (director.hasEnded() || stopSignal) return false;
        director.step(engine::kFrame);
        if (window_) SDL_PumpEvents();
        if (director.needsRedraw()) director.draw(*renderer_);
        return !director.hasEnded();
    }

    bool frames(int n) {
        for (int i = 0; i < n; ++i) {
            if (!frame()) return false;
        }
        return true;
    }

    // False when the run is over (quit, or the game ended).
    bool run(const Command& c) {
        engine::Director& director = engine::director();
        using K = Command::Kind;
        switch (c.kind) {
            case K::Wait:
                return frames(c.frames);
            case K::Down:
                director.touchBegan(kFinger, toWindow(c));
                break;
            case K::Move:
                director.touchMoved(kFinger, toWindow(c));
                break;
            case K::Up:
                director.touchEnded(kFinger, toWindow(c));
                break;
            case K::Cancel:
                director.touchCancelled(kFinger);
                break;
            case K::Tap:
                director.touchBegan(kFinger, toWindow(c));
                if (!frame()) return false;
                director.touchEnded(kFinger, toWindow(c));
                return frame();
            case K::Back:
                director.backKey();
                break;
            case K::Background:
                app::applicationDidEnterBackground();
                break;
            case K::Foreground:
                app::applicationWillEnterForeground();
                break;
            case K::Dump: {
                const engine::Scene* scene = director.runningScene();
                trace_.event("tree",
                             engine::Fields().addRaw("root", scene ? engine::dumpTree(*scene) : "null"));
                break;
            }
            case K::Screenshot:
                // The run goes on, but ends with status 1: a missing picture must not pass as made.
                if (!engine::screenshot(c.file, director.windowSize())) {
                    errors_ << "kolirama: cannot write the screenshot " << c.file << "\n";
                    fileFailed_ = true;
                }
                break;
            case K::Window:
                resize(c);
                break;
            case K::Quit:
                return false;
        }
        return !director.hasEnded();
    }

  private:
    // The window the frames are drawn into with --drawn; without one the run goes on undrawn.
    void openWindow() {
        SDL_Window* window = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0
                                 ? openGameWindow(options_.width, options_.height)
                                 : nullptr;
        bool vsync = false;
        if (window) renderer_ = windowRenderer(window, options_.width, options_.height, vsync, sdl_);
        if (!renderer_) {
            errors_ << "kolirama: --drawn: no window (" << SDL_GetError() << "); the run is not drawn\n";
            if (window) SDL_DestroyWindow(window);
            return;
        }
        window_ = window;
    }

    // The game's window takes the new size, and the script's points follow its design area. A
    // --drawn run keeps the size of the window it shows.
    void resize(const Command& c) {
        if (window_) {
            engine::warn("window %dx%d: a drawn run keeps the size of its window", c.width, c.height);
            return;
        }
        app::windowResized(c.width, c.height);
        const engine::Size size = engine::director().windowSize();
        scale_ = Utilities::getScaleNeededForInnerLayer();
        origin_ = Utilities::getLayerPositionForInnerLayer();
        trace_.event("window", engine::Fields().addRaw("window", "[" + std::to_string(int(size.width)) + "," +
                                                                     std::to_string(int(size.height)) + "]"));
    }

    engine::Vec2 toWindow(const Command& c) const {
        return {origin_.x + scale_ * c.x, origin_.y + scale_ * c.y};
    }

    const Options& options_;
    Trace& trace_;
    std::ostream& errors_;
    std::unique_ptr<engine::Renderer> renderer_;
    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_ = nullptr;
    float scale_ = 1;
    engine::Vec2 origin_{};
    long long frames_ = 0;
    bool fileFailed_ = false;
};

}  // namespace

int runHeadless(const Options& options, std::ostream& errors) {
    std::vector<Command> commands;
    if (!options.script.empty()) {
        std::string text;
        if (!readScript(options.script, text, errors)) return 1;
        std::string error;
        if (!parseScript(text, commands, error)) {
            errors << error << "\n";
            return 2;
        }
    }

    std::ofstream file;
    std::ostream* out = nullptr;
    if (options.trace == "-") {
        out = &std::cout;
    } else if (!options.trace.empty()) {
        file.open(options.trace, std::ios::binary | std::ios::trunc);
        if (!file) {
            errors << "kolirama: cannot write the trace " << options.trace << "\n";
            return 1;
        }
        out = &file;
    }

    StopOnSignals signals;
    Trace trace(out);
    engine::Director::start();
    bool fileFailed = false;
    int stoppedBy = 0;
    {
        Session session(options, trace, errors);
        session.start();
        if (options.script.empty()) {
            session.frames(kDefaultFrames);
        } else {
            for (const Command& c : commands) {
                if (!session.run(c)) break;
            }
        }
        trace.event("frames", session.frameCost());
        stoppedBy = stopSignal;
        trace.event("exit",
                    stoppedBy ? engine::Fields().add("signal", signalName(stoppedBy)) : engine::Fields());
        trace.close();
        if (file.is_open()) file.close();
        if (trace.failed() || file.fail()) {
            errors << "kolirama: writing the trace "
                   << (out == &std::cout ? "to standard output" : options.trace) << " failed\n";
            fileFailed = true;
        }
        fileFailed = session.fileFailed() || fileFailed;
        // The game's nodes go before the renderer their textures came from.
        engine::Director::reset();
    }
    engine::setLogSinks(
        {[](const std::string&) {}, [](const std::string& line) { std::cerr << line << "\n"; }});
    if (stoppedBy) return 128 + stoppedBy;
    return fileFailed ? 1 : 0;
}

}  // namespace desktop
