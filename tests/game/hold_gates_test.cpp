// Every button behind a hold (the settings wheel and the parents' links on the main menu, the
// progress page's clear button) acts only when one and the same press has lasted the whole hold:
// taps, mashing, and a lift and the next press that arrive in the same frame (two fingers taking
// turns, or one slow frame) never add up to a hold.
#include "fixture.h"
#include "game/app/links.h"
#include "game/menus/main_menu.h"
#include "game/menus/progress.h"
#include "game/progress/progress_record.h"

using namespace engine;

namespace {

// One press: how long it is held and how long the finger stays off afterwards, in seconds of a
// one-second hold (a gate with a longer hold stretches the pattern). A gap of 0 means the next
// press arrives in the frame of this one's lift.
struct Press {
    double held;
    double gap;
};

struct Pattern {
    const char* name;
    std::vector<Press> presses;
    bool opens;
};

void PrintTo(const Pattern& pattern, std::ostream* os) { *os << pattern.name; }

enum class Gate { Settings, ParentsLink, ProgressClear };

const std::vector<Pattern> kPatterns = {
    // Two presses of 0.5 s and 0.6 s, the second beginning in the frame the first one lifts.
    {"SameFrame", {{0.5, 0}, {0.6, 1.5}}, false},
    // A tap, then a short press 0.9 s later.
    {"DoubleTap", {{0.017, 0.9}, {0.15, 2}}, false},
    {"Mash", {{0.112, 0.323}, {0.130, 0.383}, {0.124, 0.377}, {0.053, 0.240}, {0.144, 1.8}}, false},
    {"OneWholeHold", {{1.1, 1}}, true},
    // After a same-frame lift the new press is a hold of its own.
    {"SameFrameThenAWholeHold", {{0.5, 0}, {1.1, 1}}, true},
};

class HoldGate : public GameTest, public ::testing::WithParamInterface<std::tuple<Gate, Pattern>> {
  protected:
    double hold(Gate gate) const {
        return gate == Gate::ProgressClear ? Progress::kClearHold : MainMenu::kHold;
    }

    // Shows the gate's scene; where to press.
    Vec2 show(Gate gate) {
        if (gate != Gate::ProgressClear) {
            run(MainMenu::scene());
            return gate == Gate::Settings ? Vec2{584.6f, 120} : Vec2{974, 487};
        }
        ProgressRecord::get().questionFinished(1, true);
        run(Progress::scene());
        return windowPoint(*layer<Progress>()->clearButton());
    }

    bool opened(Gate gate) {
        switch (gate) {
            case Gate::Settings:
                return mainLayer() && mainLayer()->typeName() == "Settings";
            case Gate::ParentsLink:
                return opened_ == std::vector<std::string>{links::parentsPageLink};
            case Gate::ProgressClear:
                return ProgressRecord::get().activity(1).finished == 0;
        }
        return false;
    }

    void play(Gate gate, Vec2 at, const Pattern& pattern) {
        for (const Press& p : pattern.presses) {
            director().touchBegan(1, at);
            wait(p.held * hold(gate));
            director().touchEnded(1, at);
            if (p.gap > 0) wait(p.gap * hold(gate));
        }
    }
};

const char* nameOf(Gate gate);
void PrintTo(Gate gate, std::ostream* os) { *os << nameOf(gate); }

const char* nameOf(Gate gate) {
    switch (gate) {
        case Gate::Settings:
            return "Settings";
        case Gate::ParentsLink:
            return "ParentsLink";
        case Gate::ProgressClear:
            return "ProgressClear";
    }
    return "";
}

}  // namespace

TEST_P(HoldGate, OpensOnlyOnOnePressHeldThroughout) {
    const auto& [gate, pattern] = GetParam();
    const Vec2 at = show(gate);
    play(gate, at, pattern);
    EXPECT_EQ(opened(gate), pattern.opens);
}

INSTANTIATE_TEST_SUITE_P(Gates, HoldGate,
                         ::testing::Combine(::testing::Values(Gate::Settings, Gate::ParentsLink,
                                                              Gate::ProgressClear),
                                            ::testing::ValuesIn(kPatterns)),
                         [](const auto& info) {
                             return std::string(nameOf(std::get<0>(info.param))) + "_" +
                                    std::get<1>(info.param).name;
                         });
