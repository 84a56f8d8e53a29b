// A random player (a "monkey") on the real game through the headless driver: seeded taps, drags,
// holds, odd touches, back keys and trips to the background, over several launches on one
// settings folder. It aims at what the screen dumps showed (answer pieces, buttons, pictures such
// as the magic stamp), so it gets past the menus into the questions and onto the stamp board. Every
// trace is checked for what a child or a parent would suffer from: a crash, a lost or impossible
// setting, a sound or scene the game does not have, a stamp board at the wrong moment.
//
// It can play for as long as asked: KOLIRAMA_MONKEY_LAUNCHES (6), KOLIRAMA_MONKEY_EVENTS (the
// touches, keys and trips to the background of all launches together; without it each launch plays
// 90 s) and KOLIRAMA_MONKEY_SEED (instead of each case's own) change the amount; scripts/monkey
// runs a million events that way.
#include <cjson/cJSON.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/director.h"
#include "engine/platform/files.h"
#include "engine/platform/log.h"
#include "engine/platform/store.h"
#include "game/rewards/stamps.h"
#include "game/util/settings_keys.h"
#include "game/util/utilities.h"
#include "headless_run.h"
#include "host/desktop/data_folder.h"
#include "host/desktop/headless.h"
#include "host/desktop/options.h"

namespace {

namespace fs = std::filesystem;

using headlesstest::Json;
using headlesstest::parseJson;
using headlesstest::textOf;

double numberOf(const cJSON* object, const char* key) {
    const cJSON* item = cJSON_GetObjectItemCaseSensitive(object, key);
    return cJSON_IsNumber(item) ? item->valuedouble : NAN;
}

// splitmix64: the same stream on every machine, unlike the standard distributions.
class Dice {
  public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return static_cast<int>(next() % static_cast<std::uint64_t>(n)); }
    double between(double a, double b) { return a + (b - a) * static_cast<double>(next() >> 11) * 0x1.0p-53; }
    bool chance(int percent) { return below(100) < percent; }

  private:
    std::uint64_t state_;
};

struct Point {
    double x = 0, y = 0;
};

// Window pixels to design units and back, as the driver maps script points.
struct Mapping {
    double scale = 1;
    Point origin;
    double width = 1024, height = 640;  // the window, in pixels

    static Mapping forWindow(int width, int height) {
        engine::setLogSinks({[](const std::string&) {}, [](const std::string&) {}});
        engine::Director::start();
        engine::director().setWindowSize({static_cast<float>(width), static_cast<float>(height)});
        Mapping m;
        m.scale = Utilities::getScaleNeededForInnerLayer();
        const engine::Vec2 o = Utilities::getLayerPositionForInnerLayer();
        m.origin = {o.x, o.y};
        m.width = width;
        m.height = height;
        engine::Director::reset();
        return m;
    }
    Point toDesign(Point window) const {
        return {(window.x - origin.x) / scale, (window.y - origin.y) / scale};
    }
    // The same point moved inside the window by at least a pixel, so a finger could touch it.
    Point clampToWindow(Point design) const {
        const double x = std::clamp(origin.x + design.x * scale, 1.0, width - 1);
        const double y = std::clamp(origin.y + design.y * scale, 1.0, height - 1);
        return toDesign({x, y});
    }
};

// What can be aimed at on one screen.
struct ScreenTargets {
    std::vector<Point> answers;          // answer pieces
    std::vector<Point> pieces;           // pictures a line connects to their partner
    std::vector<Point> buttons;          // menu items and scaling buttons
    std::vector<Point> pictures;         // visible sprites drawn from an atlas frame (the magic stamp)
    std::map<std::string, Point> named;  // buttons by their picture ("bt_Back.png"), as a parent knows them
    int dumps = 0;                       // how often a dump found this screen: where play spends its time
};

// The screens for parents, which the monkey also plays as a parent would.
const std::set<std::string> kParentsScenes = {"Settings", "Progress", "MenuRate", "Language", "Recorder"};

// The picture of a button: its first sprite's.
std::string pictureOf(const cJSON* button) {
    const cJSON* children = cJSON_GetObjectItemCaseSensitive(button, "children");
    for (const cJSON* child = children ? children->child : nullptr; child; child = child->next) {
        if (textOf(child, "type") != "Sprite") continue;
        const std::string image = textOf(child, "image");
        return image.empty() ? textOf(child, "frame") : image;
    }
    return "";
}

// Whether a parents' screen shows a way back out of it, in the window: the back button, or the
// review prompt's "later", visible and enabled.
bool showsAWayBack(const cJSON* node, double width, double height) {
    if (!cJSON_IsObject(node) || cJSON_IsFalse(cJSON_GetObjectItemCaseSensitive(node, "visible")))
        return false;
    const std::string type = textOf(node, "type");
    if ((type == "MenuItem" || type == "ScaleButton") &&
        cJSON_IsTrue(cJSON_GetObjectItemCaseSensitive(node, "enabled"))) {
        const std::string picture = pictureOf(node);
        const double x = numberOf(node, "wx"), y = numberOf(node, "wy");
        const bool back =
            picture == "bt_Back.png" || picture == "bt_Later.png" || picture == "l_bt-maybe.png";
        if (back && x >= 0 && x <= width && y >= 0 && y <= height) return true;
    }
    const cJSON* children = cJSON_GetObjectItemCaseSensitive(node, "children");
    for (const cJSON* child = children ? children->child : nullptr; child; child = child->next)
        if (showsAWayBack(child, width, height)) return true;
    return false;
}

// Where the monkey aims, learnt from the screen dumps of earlier launches, by screen (the class of
// the scene's main layer), so the few things of one screen are not drowned by another's many;
// screens found more often get aimed at more often.
struct Targets {
    std::map<std::string, ScreenTargets> screens;

    static void add(std::vector<Point>& list, Point p) {
        for (const Point& q : list) {
            if (std::abs(q.x - p.x) < 4 && std::abs(q.y - p.y) < 4) return;
        }
        list.push_back(p);
    }

    // Learns from one dump; returns the screen's name.
    std::string harvestTree(const cJSON* root, const Mapping& mapping) {
        const cJSON* children = cJSON_GetObjectItemCaseSensitive(root, "children");
        const cJSON* main = children ? children->child : nullptr;
        if (!main) return "";
        const std::string name = textOf(main, "type");
        ScreenTargets& screen = screens[name];
        ++screen.dumps;
        harvest(main, mapping, screen);
        return name;
    }

    bool anyPieces() const {
        return std::any_of(screens.begin(), screens.end(),
                           [](const auto& s) { return !s.second.pieces.empty(); });
    }

    // The screen had no pictures to connect here and has them in `now`.
    bool taughtPieces(const Targets& now, const std::string& name) const {
        const auto was = screens.find(name);
        const auto is = now.screens.find(name);
        return (was == screens.end() || was->second.pieces.empty()) && is != now.screens.end() &&
               !is->second.pieces.empty();
    }

    // A screen with pictures but nothing to tap, where taps alone never lead on.
    bool dragOnly(const std::string& name) const {
        const auto it = screens.find(name);
        return it != screens.end() && !it->second.pictures.empty() && it->second.buttons.empty() &&
               it->second.answers.empty();
    }

  private:
    void harvest(const cJSON* node, const Mapping& mapping, ScreenTargets& screen) {
        if (!cJSON_IsObject(node) || cJSON_IsFalse(cJSON_GetObjectItemCaseSensitive(node, "visible"))) return;
        const std::string type = textOf(node, "type");
        const Point at = mapping.toDesign({numberOf(node, "wx"), numberOf(node, "wy")});
        if (std::isfinite(at.x) && std::isfinite(at.y)) {
            if (type == "ItemChoice18") {
                add(screen.pieces, at);
            } else if (type.rfind("ItemChoice", 0) == 0) {
                add(screen.answers, at);
            } else if (type == "MenuItem" || type == "ScaleButton") {
                add(screen.buttons, at);
                screen.named.emplace(pictureOf(node), at);
            } else if (type == "Sprite" && !textOf(node, "frame").empty()) {
                add(screen.pictures, at);
            }
        }
        const cJSON* children = cJSON_GetObjectItemCaseSensitive(node, "children");
        for (const cJSON* child = children ? children->child : nullptr; child; child = child->next)
            harvest(child, mapping, screen);
    }
};

// A headless script being written, counting its frames as the driver will play them and
// remembering where its dumps are, so a launch can be replayed up to one of them.
class Script {
  public:
    void line(const std::string& text) {
        if (text == "dump") dumps_.push_back({lines_.size(), frames_});
        if (text.rfind("wait", 0) != 0 && text.rfind("dump", 0) != 0 && text.rfind("screenshot", 0) != 0)
            ++events_;
        lines_.push_back(text);
    }
    // Touches, keys and trips to the background.
    long events() const { return events_; }
    void waitFrames(int frames) {
        if (frames <= 0) return;
        char buffer[40];
        std::snprintf(buffer, sizeof buffer, "wait %.4f", frames / 60.0);
        line(buffer);
        frames_ += frames;
    }
    void touch(const char* what, Point p) {
        char buffer[80];
        std::snprintf(buffer, sizeof buffer, "%s %.2f %.2f", what, p.x, p.y);
        line(buffer);
    }
    void tap(Point p) {
        touch("tap", p);
        frames_ += 2;
    }
    int frames() const { return frames_; }
    std::string text() const {
        std::string out;
        for (const std::string& l : lines_) out += l + "\n";
        return out;
    }
    // The same script up to and including its dump number `n`.
    Script throughDump(std::size_t n) const {
        Script s;
        for (std::size_t i = 0; i <= dumps_.at(n).line; ++i) s.line(lines_[i]);
        s.frames_ = dumps_[n].frames;
        return s;
    }

  private:
    struct Dump {
        std::size_t line;
        int frames;
    };
    std::vector<std::string> lines_;
    std::vector<Dump> dumps_;
    int frames_ = 0;
    long events_ = 0;
};

// One launch of random play: most gestures aim at what the dumps showed, some go anywhere.
class Monkey {
  public:
    // With `parents`, a parent plays too: at the start and now and then later.
    Monkey(Dice& dice, const Targets& targets, const Mapping& mapping, bool parents)
        : dice_(dice), targets_(targets), mapping_(mapping), parents_(parents) {}

    // Plays on from `s` (a fresh launch if empty) until the budget of frames or events is spent.
    // With a file, the frame at the `moment` (0 to 1) of the budget, or soon after, is drawn there by
    // SDL's software renderer: a share of the budget, so the moment falls inside the launch whether
    // its frames or its events run out first.
    Script play(Script s, int budgetFrames, long budgetEvents, const std::string& screenshot = "",
                double moment = 0) {
        // Sometimes the boot scenes run their course, sometimes the child pokes at them.
        if (s.frames() == 0 && dice_.chance(70)) {
            s.waitFrames(300 + dice_.below(60));
            // On the main menu a parent looks at the settings first, now and then.
            if (parents_ && dice_.chance(45)) {
                s.waitFrames(70);  // the main menu comes some 6 s after the start
                for (int visits = 1 + dice_.below(2); visits > 0; --visits) parent(s);
            }
        }
        bool shot = false;
        while (s.frames() < budgetFrames && s.events() < budgetEvents) {
            gesture(s);
            s.waitFrames(dice_.chance(85) ? dice_.below(60) : 60 + dice_.below(300));
            if (!screenshot.empty() && !shot &&
                (s.frames() >= moment * budgetFrames || s.events() >= moment * budgetEvents)) {
                s.line("screenshot " + screenshot);
                shot = true;
            }
        }
        return s;
    }

  private:
    Point anywhere() { return {dice_.between(-40, 1064), dice_.between(-40, 680)}; }

    Point pick(const std::vector<Point>& list) {
        const Point p = list[static_cast<std::size_t>(dice_.below(static_cast<int>(list.size())))];
        return mapping_.clampToWindow({p.x + dice_.between(-12, 12), p.y + dice_.between(-12, 12)});
    }

    // A screen seen so far, as often as the dumps found it; null before the first dump. The
    // parents' screens are left to the parent, whose visits dump them often.
    const ScreenTargets* screen() {
        int total = 0;
        for (const auto& [name, screen] : targets_.screens)
            if (!kParentsScenes.count(name)) total += screen.dumps;
        if (total == 0) return nullptr;
        int roll = dice_.below(total);
        for (const auto& [name, screen] : targets_.screens) {
            if (kParentsScenes.count(name)) continue;
            if (roll < screen.dumps) return &screen;
            roll -= screen.dumps;
        }
        return nullptr;
    }

    Point aim() {
        const ScreenTargets* on = screen();
        if (!on) return anywhere();
        const int roll = dice_.below(100);
        if (roll < 75 && !on->answers.empty()) return pick(on->answers);
        if (roll < 92 && !on->buttons.empty()) return pick(on->buttons);
        if (!on->pictures.empty()) return pick(on->pictures);
        if (!on->buttons.empty()) return pick(on->buttons);
        return anywhere();
    }

    // A screen with pictures but nothing to tap (the stamp board) is played by dragging.
    const ScreenTargets* dragScreen() {
        std::vector<const ScreenTargets*> found;
        for (const auto& [name, screen] : targets_.screens) {
            if (targets_.dragOnly(name)) found.push_back(&screen);
        }
        if (found.empty() || dice_.chance(20)) return screen();
        return found[static_cast<std::size_t>(dice_.below(static_cast<int>(found.size())))];
    }

    Point dragStart() {
        const ScreenTargets* on = dragScreen();
        if (on && !on->pictures.empty() && dice_.chance(60)) return pick(on->pictures);
        return dice_.chance(70) ? aim() : anywhere();
    }

    // A line from every connecting picture seen in the upper row to every one seen in the lower
    // row, which finishes a connecting question when one is on the screen.
    void connectAll(Script& s, const std::vector<Point>& pieces) {
        for (const Point& from : pieces) {
            for (const Point& to : pieces) {
                if (from.y - to.y < 100) continue;
                s.touch("down", from);
                s.touch("move", {(from.x + to.x) / 2, (from.y + to.y) / 2});
                s.waitFrames(1);
                s.touch("move", to);
                s.touch("up", to);
                s.waitFrames(1);
            }
        }
    }

    void drag(Script& s) {
        Point p = dragStart();
        const Point end =
            dice_.chance(80) ? Point{dice_.between(80, 980), dice_.between(60, 520)} : anywhere();
        s.touch("down", p);
        const int steps = 2 + dice_.below(8);
        for (int i = 1; i <= steps; ++i) {
            const double f = static_cast<double>(i) / steps;
            p = {p.x + (end.x - p.x) * f, p.y + (end.y - p.y) * f};
            s.touch("move", p);
            s.waitFrames(1 + dice_.below(6));
        }
        if (dice_.chance(85)) {
            s.touch("up", p);
        } else {
            s.line("cancel");
        }
    }

    // Held long enough for the parents' gate, sometimes sliding onto another button first.
    void hold(Script& s) {
        const Point p = aim();
        s.touch("down", p);
        s.waitFrames(45 + dice_.below(60));
        Point end = p;
        if (dice_.chance(30)) {
            end = aim();
            s.touch("move", end);
            s.waitFrames(dice_.below(30));
        }
        s.touch("up", end);
    }

    // A button of a screen by the start of its picture's name ("bt_Later|l_bt-maybe": the
    // English picture or the other languages'), where a dump showed it.
    std::optional<Point> named(const std::string& screen, const std::string& pictures) {
        const auto it = targets_.screens.find(screen);
        if (it == targets_.screens.end()) return std::nullopt;
        std::istringstream alternatives(pictures);
        for (std::string picture; std::getline(alternatives, picture, '|');) {
            for (const auto& [name, at] : it->second.named) {
                if (name.rfind(picture, 0) == 0)
                    return mapping_.clampToWindow({at.x + dice_.between(-6, 6), at.y + dice_.between(-6, 6)});
            }
        }
        return std::nullopt;
    }

    // Any button of the parents' screens seen so far but the activities' switches: a parent
    // here looks around rather than changing what the child plays, so play still goes deep.
    Point parentsButton() {
        std::vector<Point> found;
        for (const auto& [name, screen] : targets_.screens) {
            if (!kParentsScenes.count(name)) continue;
            for (const auto& [picture, at] : screen.named) {
                if (picture.rfind("act", 0) != 0 && picture.rfind("l_act", 0) != 0) found.push_back(at);
            }
        }
        if (found.empty()) return aim();
        return pick(found);
    }

    // A tap on that button (on any parents' button before a dump showed it), and the wait for the
    // screen it leads to; a dump there until one has shown it.
    void tapNamed(Script& s, const char* screen, const char* picture, const char* leadsTo) {
        const std::optional<Point> at = named(screen, picture);
        s.tap(at ? *at : parentsButton());
        s.waitFrames(30 + dice_.below(20));
        if (!targets_.screens.count(leadsTo) || dice_.chance(5)) s.line("dump");
    }

    // A parent on the main menu: holds the settings wheel for the whole second, goes through the
    // parents' screens (the progress page, now and then cleared; the language choice; the
    // recordings; switches and any other button), leaves through the review prompt, mostly with
    // "later" so it keeps coming, and hands the game back with a tap on play (a child's back key
    // on the main menu would end the game).
    void parent(Script& s) {
        const std::optional<Point> wheel = named("MainMenu", "bt_Setting");
        if (!wheel) {
            s.line("dump");
            return;
        }
        s.touch("down", *wheel);
        s.waitFrames(62 + dice_.below(40));
        s.touch("up", *wheel);
        s.waitFrames(40);
        if (!targets_.screens.count("Settings")) s.line("dump");
        // The progress page every time, the language choice and the recordings in three visits of
        // four, any other button now and then, in any order.
        std::vector<int> steps = {0};
        if (dice_.chance(75)) steps.push_back(1);
        if (dice_.chance(75)) steps.push_back(2);
        if (dice_.chance(50)) steps.push_back(3);
        for (std::size_t i = steps.size(); i > 1; --i)
            std::swap(steps[i - 1], steps[static_cast<std::size_t>(dice_.below(static_cast<int>(i)))]);
        for (const int step : steps) {
            switch (step) {
                case 0:
                    tapNamed(s, "Settings", "bt_progress", "Progress");
                    if (const auto clear = named("Progress", "bt_clear"); clear && dice_.chance(25)) {
                        s.touch("down", *clear);
                        s.waitFrames(dice_.chance(50) ? 100 + dice_.below(30) : 125 + dice_.below(30));
                        s.touch("up", *clear);
                    }
                    tapNamed(s, "Progress", "bt_Back", "Settings");
                    break;
                case 1:
                    tapNamed(s, "Settings", "bt_flag", "Language");
                    if (const auto flag = named("Language", "flag-"); flag && dice_.chance(30)) {
                        s.tap(*flag);
                        s.waitFrames(10 + dice_.below(20));
                    }
                    tapNamed(s, "Language", "bt_Back", "Settings");
                    break;
                case 2:
                    tapNamed(s, "Settings", "bt_record", "Recorder");
                    for (int n = dice_.below(3); n > 0; --n) {
                        s.tap(parentsButton());
                        s.waitFrames(dice_.below(40));
                    }
                    tapNamed(s, "Recorder", "bt_Back", "Settings");
                    break;
                default:
                    // No back key here: where the parent is not where it thinks, on the main
                    // menu, it ends the game, and launch after launch would end early.
                    for (int n = 1 + dice_.below(3); n > 0; --n) {
                        s.tap(parentsButton());
                        s.waitFrames(5 + dice_.below(40));
                    }
                    break;
            }
        }
        tapNamed(s, "Settings", "bt_Back", "MenuRate");
        tapNamed(s, "MenuRate", dice_.chance(95) ? "bt_Later|l_bt-maybe" : "bt_Yes|l_bt-yes", "MainMenu");
        tapNamed(s, "MainMenu", "btn_play|l_bt_Play", "GameLayer");
    }

    void trip(Script& s) {
        s.line("background");
        s.waitFrames(dice_.below(180));
        if (dice_.chance(25)) s.tap(aim());
        if (dice_.chance(90)) s.line("foreground");
    }

    // Touches out of order, as a flaky screen or a second finger would give them.
    void oddTouch(Script& s) {
        switch (dice_.below(5)) {
            case 0:
                s.touch("up", aim());
                break;
            case 1:
                s.touch("move", aim());
                break;
            case 2:
                s.touch("down", aim());
                s.touch("down", aim());
                s.waitFrames(dice_.below(10));
                s.touch("up", aim());
                break;
            case 3:
                s.line("cancel");
                break;
            default:
                s.touch("down", aim());
                s.line("back");
                s.waitFrames(1 + dice_.below(30));
                s.touch("up", aim());
                break;
        }
    }

    void gesture(Script& s) {
        const int roll = dice_.below(100);
        if (roll < 40) {
            const ScreenTargets* on = targets_.anyPieces() ? screen() : nullptr;
            if (on && !on->pieces.empty() && dice_.chance(30)) {
                connectAll(s, on->pieces);
            } else {
                s.tap(aim());
            }
        } else if (roll < 48) {
            s.tap(anywhere());
        } else if (roll < 60) {
            drag(s);
        } else if (roll < 65) {
            hold(s);
        } else if (roll < 69) {
            trip(s);
        } else if (roll < 70) {
            // On the main menu this ends the game, so it is rare.
            s.line("back");
        } else if (roll < 76) {
            oddTouch(s);
        } else if (roll < 86) {
            s.line("dump");
        } else if (roll < 87 && parents_) {
            // To the main menu by the question screen's back button, then as a parent.
            tapNamed(s, "GameLayer", "bt_Back", "MainMenu");
            parent(s);
        } else {
            // Fast double taps: the praise must come once, the frown must not follow a right tap.
            const Point p = aim();
            s.tap(p);
            s.tap(dice_.chance(50) ? p : aim());
        }
    }

    Dice& dice_;
    const Targets& targets_;
    const Mapping& mapping_;
    bool parents_;
};

std::set<std::string> readNames(const std::string& file) {
    std::set<std::string> names;
    std::ifstream in(std::string(KOLIRAMA_SOURCE_DIR) + "/assets/names/" + file);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) names.insert(line);
    }
    return names;
}

// The class names the game gives its layers: every scene the trace names must be one of them.
std::set<std::string> gameClassNames() {
    std::set<std::string> names;
    const std::regex pattern(R"re(typeName\(\) const override \{ return "(\w+)"; \})re");
    for (const auto& entry : fs::recursive_directory_iterator(std::string(KOLIRAMA_SOURCE_DIR) + "/game")) {
        if (entry.path().extension() != ".h") continue;
        const std::string text = engine::readFile(entry.path().string()).value_or("");
        for (std::sregex_iterator it(text.begin(), text.end(), pattern), end; it != end; ++it)
            names.insert((*it)[1]);
    }
    return names;
}

// What the monkey saw over all its launches.
struct Seen {
    std::map<std::string, int> scenes;
    std::map<std::string, int> effects;
    int finished = 0;  // questions, by their cheer
    int launches = 0;
    double seconds = 0;
};

// Checks one launch's trace; keeps what carries from launch to launch.
class TraceChecker {
  public:
    TraceChecker(const Mapping& mapping, Targets& targets, Seen& seen)
        : mapping_(mapping), targets_(targets), seen_(seen) {}

    // Checks a launch's trace; `dumped` gets the screen of every dump, in order.
    // `settings` holds the stored values the launch started from and gets them as its last
    // flush wrote them.
    void check(const std::vector<std::string>& lines, std::vector<std::string>& dumped,
               std::map<std::string, engine::Store::Value>& settings) {
        ASSERT_GE(lines.size(), 2u);
        std::map<std::string, engine::Store::Value> written = settings;
        double lastT = 0;
        bool countReset = false;  // the launch wrote its 0 to the question count
        int count = 0;
        bool boardDue = false;
        for (std::size_t i = 0; i < lines.size(); ++i) {
            SCOPED_TRACE("trace line " + std::to_string(i + 1) + ": " + lines[i].substr(0, 300));
            const Json event = parseJson(lines[i]);
            ASSERT_TRUE(event && cJSON_IsObject(event.get())) << "not a JSON object";
            ASSERT_TRUE(event->child && std::string(event->child->string) == "t") << "\"t\" comes first";
            const double t = numberOf(event.get(), "t");
            EXPECT_GE(t, lastT) << "time runs forward";
            lastT = t;
            const std::string ev = textOf(event.get(), "ev");
            if (i == 0) {
                EXPECT_EQ(ev, "start");
            }
            if (i + 1 == lines.size()) {
                EXPECT_EQ(ev, "exit") << "the trace ends with exit";
            } else {
                EXPECT_NE(ev, "exit") << "exit comes last";
            }
            const std::string name = textOf(event.get(), "name");
            if (ev == "effect" || ev == "preload" || (ev == "music" && textOf(event.get(), "op") == "play")) {
                EXPECT_TRUE(sounds_.count(name)) << "the game has no sound " << name;
                if (ev == "effect") ++seen_.effects[name];
                if (ev == "effect" && name.rfind("happy", 0) == 0) ++seen_.finished;
            } else if (ev == "scene") {
                EXPECT_TRUE(classes_.count(name)) << "the game has no scene " << name;
                ++seen_.scenes[name];
                if (name == "Stamps") {
                    EXPECT_TRUE(boardDue) << "the stamp board opens only after the third finished question";
                }
                boardDue = false;
            } else if (ev == "volume") {
                const double v = numberOf(event.get(), "value");
                EXPECT_TRUE(v >= 0 && v <= 1) << "volume " << v;
            } else if (ev == "flush") {
                settings = written;
            } else if (ev == "store") {
                const std::string key = textOf(event.get(), "key");
                const cJSON* value = cJSON_GetObjectItemCaseSensitive(event.get(), "value");
                if (cJSON_IsBool(value)) {
                    written[key] = cJSON_IsTrue(value) != 0;
                } else if (cJSON_IsNumber(value)) {
                    written[key] = static_cast<int>(value->valuedouble);
                } else if (cJSON_IsString(value)) {
                    written[key] = std::string(value->valuestring);
                }
                if (key == keys::whichCrayon) {
                    ASSERT_TRUE(cJSON_IsNumber(value));
                    EXPECT_TRUE(value->valuedouble >= 0 && value->valuedouble <= 3)
                        << "whichCrayon " << value->valuedouble;
                    // The chosen crayon is flushed at once: nothing is written in between.
                    ASSERT_LT(i + 1, lines.size());
                    EXPECT_NE(lines[i + 1].find(R"("ev":"flush")"), std::string::npos)
                        << "the crayon is flushed at once";
                } else if (key == keys::nbRightQuestionsInRow) {
                    ASSERT_TRUE(cJSON_IsNumber(value));
                    const int v = static_cast<int>(value->valuedouble);
                    EXPECT_TRUE(v >= 0 && v <= 2) << "nbRightQuestionsInRow " << v;
                    if (!countReset) {
                        EXPECT_EQ(v, 0) << "every launch starts counting from 0";
                        countReset = true;
                    } else {
                        // Each finished question counts one, the third opens the board.
                        EXPECT_TRUE(v == count || v == (count + 1) % 3)
                            << "question count went from " << count << " to " << v;
                        if (count == 2 && v == 0) boardDue = true;
                    }
                    count = v;
                }
            } else if (ev == "tree") {
                const cJSON* root = cJSON_GetObjectItemCaseSensitive(event.get(), "root");
                dumped.push_back(targets_.harvestTree(root, mapping_));
                const cJSON* children = cJSON_GetObjectItemCaseSensitive(root, "children");
                const cJSON* main = children ? children->child : nullptr;
                // A parents' screen at rest (not sliding in) always shows its way out.
                if (main && kParentsScenes.count(dumped.back()) && numberOf(main, "wx") == 0 &&
                    numberOf(main, "wy") == 0) {
                    EXPECT_TRUE(showsAWayBack(main, mapping_.width, mapping_.height))
                        << "the screen " << dumped.back() << " shows no way back";
                }
            } else if (ev == "log") {
                const std::string text = textOf(event.get(), "text");
                // Every name the game asks for is in the package, in every language.
                for (const char* missing :
                     {"no such sound", "no such sprite frame", "cannot read", "not loaded"})
                    EXPECT_EQ(text.find(missing), std::string::npos) << text;
            }
        }
        seen_.seconds += lastT;
    }

  private:
    const Mapping& mapping_;
    Targets& targets_;
    Seen& seen_;
    const std::set<std::string> sounds_ = readNames("sound-files-all.txt");
    const std::set<std::string> classes_ = gameClassNames();
};

std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The settings file a launch left behind: readable, never set aside, every value possible. Beside
// it only the progress record's folder, holding only the record, which reads too, and the
// recordings' folder.
void checkStoreFolder(const std::string& dir) {
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.path().filename() == "voices") continue;  // a parent's recordings
        if (entry.path().filename() == "progress") {
            for (const auto& kept : fs::directory_iterator(entry.path()))
                EXPECT_EQ(kept.path().filename(), "progress.json") << "left behind";
            continue;
        }
        EXPECT_EQ(entry.path().filename(), fs::path(desktop::storeFile(dir)).filename()) << "left behind";
    }
    engine::setLogSinks({[](const std::string&) {}, [](const std::string& line) { ADD_FAILURE() << line; }});
    engine::Store saved(desktop::storeFile(dir));
    EXPECT_TRUE(saved.getBool(keys::setup));
    const int crayon = saved.getInt(keys::whichCrayon);
    EXPECT_TRUE(crayon >= 0 && crayon <= 3) << "whichCrayon " << crayon;
    const int count = saved.getInt(keys::nbRightQuestionsInRow);
    EXPECT_TRUE(count >= 0 && count <= 2) << "nbRightQuestionsInRow " << count;
    const fs::path progress = fs::path(dir) / "progress" / "progress.json";
    if (fs::exists(progress)) {
        const engine::Store record(progress.string(), engine::Store::Lock::Held);
        for (const auto& [key, value] : record.values())
            EXPECT_TRUE(std::holds_alternative<int>(value)) << "progress " << key;
    }
}

struct MonkeyCase {
    std::uint64_t seed;
    int width, height;
    std::vector<const char*> languages;  // one a launch, in turn
};

void PrintTo(const MonkeyCase& c, std::ostream* out) {
    *out << "seed " << c.seed << " on " << c.width << "x" << c.height;
}

class MonkeyTest : public ::testing::TestWithParam<MonkeyCase> {
  protected:
    void TearDown() override {
        engine::setLogSinks({});
        // A failed run keeps its folder for replaying by hand.
        std::error_code ec;
        if (!HasFailure()) fs::remove_all(dir_, ec);
    }
    std::string dir_;
};

// How much the monkey plays: today's amount unless the environment asks for more.
struct Amount {
    int launches = 6;
    int framesPerLaunch = 90 * 60;
    long eventsPerLaunch = std::numeric_limits<long>::max();
    std::optional<std::uint64_t> seed;

    static Amount fromEnvironment() {
        Amount a;
        if (const char* v = std::getenv("KOLIRAMA_MONKEY_LAUNCHES")) a.launches = std::max(1, std::atoi(v));
        if (const char* v = std::getenv("KOLIRAMA_MONKEY_EVENTS")) {
            a.eventsPerLaunch = std::max(1L, std::atol(v) / a.launches);
            a.framesPerLaunch = std::numeric_limits<int>::max();
        }
        if (const char* v = std::getenv("KOLIRAMA_MONKEY_SEED")) a.seed = std::strtoull(v, nullptr, 10);
        return a;
    }
};

TEST_P(MonkeyTest, PlaysForMinutesWithoutAFault) {
    const Amount amount = Amount::fromEnvironment();
    MonkeyCase c = GetParam();
    if (amount.seed) c.seed = *amount.seed;
    long events = 0;
    std::string pattern = ::testing::TempDir() + "kolirama-monkey-XXXXXX";
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    const std::string store = dir_ + "/store";
    const Mapping mapping = Mapping::forWindow(c.width, c.height);
    Dice dice(c.seed);
    Targets targets;
    Seen seen;
    TraceChecker checker(mapping, targets, seen);

    // Plays one launch on the settings as the last launch left them.
    std::string lastTrace;
    auto play = [&](const Script& script, int launch, TraceChecker& checker,
                    std::vector<std::string>& dumped) {
        std::ofstream(dir_ + "/script.txt") << script.text();
        events += script.events();
        std::error_code ec;
        fs::remove_all(store, ec);
        fs::copy(dir_ + "/store-before", store, ec);
        const std::string lang = c.languages[static_cast<std::size_t>(launch) % c.languages.size()];
        const std::string seed = std::to_string(c.seed * 100 + static_cast<std::uint64_t>(launch));
        desktop::Options options;
        std::string error;
        ASSERT_TRUE(desktop::parseOptions(
            {"--headless", "--window", std::to_string(c.width) + "x" + std::to_string(c.height), "--lang",
             lang, "--seed", seed, "--store", store, "--script", dir_ + "/script.txt", "--trace",
             dir_ + "/trace.jsonl"},
            options, error))
            << error;
        std::ostringstream errors;
        ASSERT_EQ(desktop::runHeadless(options, errors), 0) << errors.str();
        lastTrace = engine::readFile(dir_ + "/trace.jsonl").value_or("");
        // Nothing flushed is lost: the file holds exactly what the last flush of the trace wrote.
        std::map<std::string, engine::Store::Value> settings =
            engine::Store(desktop::storeFile(dir_ + "/store-before")).values();
        checker.check(splitLines(lastTrace), dumped, settings);
        checkStoreFolder(store);
        EXPECT_TRUE(engine::Store(desktop::storeFile(store)).values() == settings)
            << "the settings file is not what was flushed";
        if (HasFailure()) {
            FAIL() << "monkey seed " << c.seed << "; replay: kolirama --headless --window " << c.width << "x"
                   << c.height << " --lang " << lang << " --seed " << seed << " --store " << dir_
                   << "/store-before --script " << dir_ << "/script.txt --trace -";
        }
    };

    fs::create_directories(dir_ + "/store-before");
    // Random play may wander through the menus for a whole case; one that has not printed a stamp
    // yet, or whose game was ended before the moment of its screenshot in every launch that was to
    // draw it, plays on, up to as many launches again, so the checks below judge the game and not
    // the luck of one seed.
    const auto deepEnough = [&seen] { return seen.finished > 2 && seen.effects["stamp-fx.mp3"] > 0; };
    const auto shotDrawn = [this] { return fs::exists(dir_ + "/shot.png"); };
    for (int launch = 0;
         launch < amount.launches || ((!deepEnough() || !shotDrawn()) && launch < 2 * amount.launches);
         ++launch) {
        SCOPED_TRACE("launch " + std::to_string(launch + 1));
        ++seen.launches;
        // One launch of each case also draws a frame of whatever is on the screen at a random moment
        // (the next launch does, at a moment of its own, when a back key on the main menu ended the
        // game before that moment).
        const bool shotDue =
            launch >= static_cast<int>(c.seed % static_cast<std::uint64_t>(amount.launches)) && !shotDrawn();
        const std::string shot = shotDue ? dir_ + "/shot.png" : "";
        const double moment = Dice(c.seed + 1000 + static_cast<std::uint64_t>(launch)).between(0, 1);
        const Targets before = targets;
        // A parent plays along in every other launch, and in all once the child has gone deep:
        // the depth checks below judge the child's play, which a parent's visits shorten.
        const bool parents = deepEnough() || launch % 2 == 1;
        const Script script =
            Monkey(dice, targets, mapping, parents)
                .play(Script(), amount.framesPerLaunch, amount.eventsPerLaunch, shot, moment);
        std::vector<std::string> dumped;
        play(script, launch, checker, dumped);
        if (HasFatalFailure()) return;
        if (launch == 1) {
            // The same launch on the same settings plays out the same, byte for byte: nothing
            // depends on addresses, on memory never written, or on the machine's clock.
            const std::string first = lastTrace;
            Targets unused;
            Seen uncounted;
            TraceChecker aside(mapping, unused, uncounted);
            std::vector<std::string> ignored;
            play(script, launch, aside, ignored);
            if (HasFatalFailure()) return;
            if (first != lastTrace) {
                const std::vector<std::string> a = splitLines(first), b = splitLines(lastTrace);
                std::size_t at = 0;
                while (at < a.size() && at < b.size() && a[at] == b[at]) ++at;
                const std::string x = at < a.size() ? a[at] : "", y = at < b.size() ? b[at] : "";
                std::size_t c = 0;
                while (c < x.size() && c < y.size() && x[c] == y[c]) ++c;
                const std::size_t from = c > 200 ? c - 200 : 0;
                ADD_FAILURE() << "the trace of a launch replayed differs at line " << at + 1 << ", character "
                              << c + 1 << ":\n…" << x.substr(from, 300) << "\n…" << y.substr(from, 300);
            }
        }
        // Stuck on a screen whose way on was unknown when the script was written (the first stamp
        // board, the first pictures to connect): the same launch again up to its first dump there,
        // then on with what it taught.
        if (!dumped.empty() &&
            (targets.dragOnly(dumped.back()) || before.taughtPieces(targets, dumped.back()))) {
            const auto first = std::find(dumped.begin(), dumped.end(), dumped.back()) - dumped.begin();
            const Script again = Monkey(dice, targets, mapping, parents)
                                     .play(script.throughDump(static_cast<std::size_t>(first)),
                                           amount.framesPerLaunch, amount.eventsPerLaunch);
            std::vector<std::string> ignored;
            play(again, launch, checker, ignored);
            if (HasFatalFailure()) return;
        }
        std::error_code ec;
        fs::remove_all(dir_ + "/store-before", ec);
        fs::copy(store, dir_ + "/store-before", ec);
        // The next launch asks for a review again, as after "later", so the review prompt stays in
        // play once a launch has answered "yes".
        engine::Store next(desktop::storeFile(dir_ + "/store-before"));
        next.erase(keys::reviewDone);
        next.flush();
    }

    const auto png = engine::readFile(dir_ + "/shot.png");
    EXPECT_TRUE(png && png->rfind("\x89PNG", 0) == 0) << "the screenshot of a random moment";
    // The monkey got deep enough to be worth its time: questions finished, a stamp printed.
    EXPECT_GT(seen.seconds, 120) << "minutes of play";
    EXPECT_GT(seen.scenes["GameLayer"], 3) << "questions reached";
    EXPECT_GT(seen.finished, 2) << "questions finished";
    EXPECT_GT(seen.scenes["Stamps"], 0) << "the stamp board reached";
    EXPECT_GT(seen.effects["stamp-fx.mp3"], 0) << "a stamp printed";
    std::ostringstream summary;
    for (const auto& [name, n] : seen.scenes) summary << name << " " << n << ", ";
    std::cout << "monkey: seed " << c.seed << ", " << events << " events, " << seen.seconds << " s over "
              << seen.launches << " launches; scenes: " << summary.str() << "questions finished "
              << seen.finished << ", stamps " << seen.effects["stamp-fx.mp3"] << "\n";
}

// Windows of a phone, a wide phone, a tablet and an old small screen; languages with plain,
// prefixed and right-to-left texts.
INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyTest,
                         ::testing::Values(MonkeyCase{1, 1280, 720, {"en"}},
                                           MonkeyCase{2, 2400, 1080, {"fr", "en"}},
                                           MonkeyCase{3, 1024, 768, {"tc", "ar"}},
                                           MonkeyCase{4, 800, 480, {"ge", "jp", "en"}},
                                           MonkeyCase{5, 1280, 720, {"ru", "fa", "sp"}}),
                         [](const ::testing::TestParamInfo<MonkeyCase>& info) {
                             return "seed" + std::to_string(info.param.seed);
                         });

}  // namespace
