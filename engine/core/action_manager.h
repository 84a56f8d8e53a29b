// Runs the actions of every node once a frame. Actions of a node off the stage wait; they are
// dropped with the node.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/types.h"

namespace engine {

class Action;
class Node;

class ActionManager {
  public:
    Action* add(Node* target, std::unique_ptr<Action> action);
    void remove(Action* action);
    void removeAll(Node* target);
    int count(const Node* target) const;
    void update(Micros dt);
    // An action of a running node is active: the next frame must be stepped (it is drawn only if
    // something visible changed).
    bool anyRunning() const;

  private:
    struct Entry {
        Node* target;
        std::unique_ptr<Action> action;
        bool started;
        bool removed;
    };
    std::vector<Entry> entries_;
    int updating_ = 0;
    void sweep();
};

}  // namespace engine
