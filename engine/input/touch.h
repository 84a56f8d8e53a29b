// Targeted touch dispatch. The desktop's mouse is one finger; real touch screens give several.
#pragma once

#include <vector>

#include "engine/core/types.h"

namespace engine {

class Node;

struct Touch {
    int id = 0;
    Vec2 location;  // window pixels, origin bottom-left
    Vec2 previous;  // location at the previous event of this touch
    Vec2 start;     // location when the touch began
};

// Menus ask before every layer handler.
constexpr int kMenuTouchPriority = -128;

class TouchDispatcher {
  public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    // Delivers one event to the handlers of running, touch-enabled nodes: in Began, by priority
    // (lower first), then topmost drawn first; later phases only to the nodes that claimed it.
    void dispatch(Phase phase, const Touch& touch);
    // A node leaving the stage drops its claims (it hears no more of those touches).
    void forget(const Node* node);
    // Cancels every claimed touch (a transition starts, the app goes to the background).
    void cancelAll();

  private:
    struct Claim {
        int touchId;
        Node* node;
    };
    std::vector<Claim> claims_;
};

}  // namespace engine
