// Steps every node's actions once a frame. An action starts on its first step, when its node is on
// the stage, so a move starts from where the node is by then. Removal only marks; finished and
// stopped actions are destroyed after the update, never inside their own step.
#include "engine/core/action_manager.h"

#include <algorithm>

#include "engine/core/actions.h"
#include "engine/core/node.h"

namespace engine {

Action* ActionManager::add(Node* target, std::unique_ptr<Action> action) {
    Action* raw = action.get();
    entries_.push_back(Entry{target, std::move(action), false, false});
    return raw;
}

void ActionManager::remove(Action* action) {
    for (Entry& e : entries_)
        if (e.action.get() == action && !e.removed) {
            e.removed = true;
            e.action->stop();
        }
    sweep();
}

void ActionManager::removeAll(Node* target) {
    for (Entry& e : entries_)
        if (e.target == target) {
            if (!e.removed) e.action->stop();
            e.removed = true;
            e.target = nullptr;  // the node may be on its way out of memory
        }
    sweep();
}

int ActionManager::count(const Node* target) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                          [&](const Entry& e) { return !e.removed && e.target == target; }));
}

void ActionManager::update(Micros dt) {
    ++updating_;
    // Actions added during this update wait for the next one.
    const std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (entries_[i].removed || !entries_[i].target->isRunning()) continue;
        Action* action = entries_[i].action.get();  // stays put even if the vector grows
        if (!entries_[i].started) {
            entries_[i].started = true;
            action->start(entries_[i].target);
        }
        action->step(dt);
        if (action->isDone()) entries_[i].removed = true;
    }
    --updating_;
    sweep();
}

void ActionManager::sweep() {
    if (updating_ > 0) return;
    // Destroying an action may destroy what it captured, and that may stop more actions: take the
    // finished ones out first.
    std::vector<std::unique_ptr<Action>> finished;
    std::erase_if(entries_, [&](Entry& e) {
        if (e.removed) finished.push_back(std::move(e.action));
        return e.removed;
    });
}

bool ActionManager::anyRunning() const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [](const Entry& e) { return !e.removed && e.target->isRunning(); });
}

}  // namespace engine
