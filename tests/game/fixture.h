// A fresh headless game for every scenario: the null renderer, a recording audio backend, an
// in-memory store, scripted random values and a small made-up asset folder (every picture name
// the game uses, each 100 x 100), so scenarios never depend on the generated art.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/gfx/renderer.h"
#include "engine/platform/host.h"
#include "engine/platform/random.h"
#include "engine/platform/store.h"

// One call the game made on the audio backend, with the virtual time it happened at.
struct Heard {
    double at = 0;       // seconds
    std::string event;   // "effect", "music", "preload", "volume", ...
    std::string fields;  // the event's JSON object
    std::string name() const;
};

class GameTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Language "en" unless a test sets another before its scene is built.
    void setLanguage(const std::string& code);
    // A fresh recording audio backend whose microphone hears these samples (none without them).
    void useMicrophone(std::optional<std::vector<float>> samples);
    void run(std::unique_ptr<engine::Scene> scene);

    double now() const;
    void step(int frames = 1);
    // Steps whole frames until at least `s` more seconds have passed.
    void wait(double s);

    // Touches in design units (1024 x 640 window, so design units are pixels here).
    void press(engine::Vec2 p, int id = 1);
    void move(engine::Vec2 p, int id = 1);
    void release(engine::Vec2 p, int id = 1);
    void cancel(int id = 1);
    void tap(engine::Vec2 p);
    // Taps the centre of a node, wherever it sits in the window.
    void tap(const engine::Node& node);
    engine::Vec2 windowPoint(const engine::Node& node) const;

    // A new activity screen with only activity n switched on, the content draws given after the
    // draw of the activity itself; replaces the screen shown, if any. Returns the time it was built.
    double playOnly(int n, std::initializer_list<std::uint32_t> content);

    // Random values the next draws return, in order.
    void draws(std::initializer_list<std::uint32_t> values);
    // Draws that are not scripted come from a source with this seed from now on.
    void seed(std::uint64_t s);
    // Loads a text table of these JSON entries, as the game loads its own.
    static void useTexts(const std::string& json);
    // Switches activity n on alone and shows a screen with its question: the activity's layer,
    // null if it has none. The first scripted draw is the screen's choice of activity.
    engine::Node* playOnly(int n);
    // The same after scripting these draws (the screen's choice of activity first), as type T.
    template <class T>
    T* playOnly(int n, std::initializer_list<std::uint32_t> values) {
        draws(values);
        return dynamic_cast<T*>(playOnly(n));
    }

    engine::Store& store() { return engine::director().store(); }
    engine::Node* mainLayer() const;
    template <class T>
    T* layer() const {
        return dynamic_cast<T*>(mainLayer());
    }
    // The first node of that type name below root, depth first (null if none).
    static engine::Node* find(engine::Node* root, const std::string& type);
    static std::vector<engine::Node*> findAll(engine::Node* root, const std::string& type);

    // Effect names heard from `from` seconds on (all if negative).
    std::vector<std::string> effects(double from = -1) const;
    std::vector<Heard> heard(const std::string& event) const;
    // Every start of background music.
    std::vector<Heard> musicPlayed() const;
    // The time of the first effect of that name heard at or after `from`; -1 if none.
    double whenHeard(const std::string& name, double from = 0) const;
    std::size_t count(const std::string& effectName) const;

    // Links the game asked the host to open.
    std::vector<std::string> opened_;
    // Times the game asked the host for its settings warning.
    int warnings_ = 0;
    // The day the host says it is (days since 1 January 1970): Monday 5 January 2026.
    int today_ = 20458;
    // Files the host is still fetching or cannot fetch, by "game" or language code (any other is
    // here), and every ask for them in order.
    std::map<std::string, engine::Host::Files> files_;
    std::vector<std::string> asked_;
    std::vector<Heard> log_;
    // Told of every audio call as it happens (when set).
    std::function<void(const Heard&)> onHeard_;
    engine::ScriptedRandom* random_ = nullptr;
    engine::NullRenderer renderer_;
};

// The tolerance for "at the right time": one frame.
constexpr double kFrameSeconds = 1.0 / 60;
