// Nudge: one pending timer, started again by every touch; the touch itself goes on to the crayons,
// the answers and the buttons as if the nudge were not there.
#include "game/frame/nudge.h"

#include "engine/core/fields.h"
#include "engine/input/touch.h"
#include "engine/platform/log.h"
#include "game/frame/activity.h"
#include "game/frame/question.h"

using namespace engine;

std::unique_ptr<Nudge> Nudge::create() { return std::make_unique<Nudge>(); }

void Nudge::describe(Fields& fields) const {
    Node::describe(fields);
    fields.add("nudges", nudges_);
}

void Nudge::onEnter() {
    Node::onEnter();
    // Before the menus, without claiming: the touch still reaches what it was meant for.
    setTouchEnabled(true, kMenuTouchPriority - 1, false);
    restart();
}

bool Nudge::onTouchBegan(const Touch&) {
    restart();
    return false;
}

void Nudge::restart() {
    unschedule("askAgain");
    if (nudges_ < kMostPerQuestion)
        scheduleOnce(
            "askAgain", [this](float dt) { askAgain(dt); }, kWait);
}

void Nudge::askAgain(float) {
    const auto* question = dynamic_cast<const Question*>(parent());
    Activity* activity = question ? question->activity() : nullptr;
    if (!activity || question->isFinished()) return;
    ++nudges_;
    log("nudge %d: asking again", nudges_);
    activity->askQuestion();
    restart();
}
