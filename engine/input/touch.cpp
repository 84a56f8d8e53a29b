// Targeted touch dispatch. A new touch asks the handlers by priority (lower first) and, among equal
// priorities, the one drawn on top first; claimants then hear the rest of their touch alone.
// Handlers may add or remove nodes while a touch is delivered: a node that left the stage is
// skipped and its claims are dropped.
#include "engine/input/touch.h"

#include <algorithm>

#include "engine/core/director.h"
#include "engine/core/node.h"

namespace engine {

namespace {

// Touch handlers in the order they are drawn (the last is on top).
void collectInDrawOrder(Node& node, std::vector<Node*>& out) {
    std::vector<Node*> kids = node.childrenInDrawOrder();
    auto below = std::find_if(kids.begin(), kids.end(), [](Node* c) { return c->zOrder() >= 0; });
    for (auto it = kids.begin(); it != below; ++it) collectInDrawOrder(**it, out);
    if (node.isTouchEnabled()) out.push_back(&node);
    for (auto it = below; it != kids.end(); ++it) collectInDrawOrder(**it, out);
}

}  // namespace

void TouchDispatcher::dispatch(Phase phase, const Touch& touch) {
    if (phase == Phase::Began) {
        Scene* scene = director().runningScene();
        if (!scene) return;
        std::vector<Node*> handlers;
        collectInDrawOrder(*scene, handlers);
        std::reverse(handlers.begin(), handlers.end());
        std::stable_sort(handlers.begin(), handlers.end(),
                         [](const Node* l, const Node* r) { return l->touchPriority_ < r->touchPriority_; });
        for (Node* n : handlers) {
            if (!n->isRunning() || !n->isTouchEnabled()) continue;
            if (!n->onTouchBegan(touch)) continue;
            // The handler may have left the stage while claiming; then it hears no more.
            if (!n->isRunning()) continue;
            claims_.push_back({touch.id, n});
            if (n->touchSwallow_) break;
        }
        return;
    }
    std::vector<Node*> claimants;
    for (const Claim& c : claims_)
        if (c.touchId == touch.id) claimants.push_back(c.node);
    if (phase == Phase::Ended || phase == Phase::Cancelled)
        std::erase_if(claims_, [&](const Claim& c) { return c.touchId == touch.id; });
    for (Node* n : claimants) {
        if (phase == Phase::Moved) {
            // An earlier claimant may have taken this one off the stage.
            bool stillClaimed = std::any_of(claims_.begin(), claims_.end(), [&](const Claim& c) {
                return c.touchId == touch.id && c.node == n;
            });
            if (stillClaimed) n->onTouchMoved(touch);
        } else if (n->isRunning()) {
            if (phase == Phase::Ended)
                n->onTouchEnded(touch);
            else
                n->onTouchCancelled(touch);
        }
    }
}

void TouchDispatcher::forget(const Node* node) {
    std::erase_if(claims_, [&](const Claim& c) { return c.node == node; });
}

void TouchDispatcher::cancelAll() {
    std::vector<Claim> claims = std::move(claims_);
    claims_.clear();
    for (const Claim& c : claims) {
        if (!c.node->isRunning()) continue;
        Touch t;
        t.id = c.touchId;
        c.node->onTouchCancelled(t);
    }
}

}  // namespace engine
