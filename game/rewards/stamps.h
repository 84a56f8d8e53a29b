// The stamp board, the reward after three finished questions: the child drags the magic stamp
// onto the board and a stamp is printed there with stars and applause; then play goes on. The
// printed stamps stay on the board for the whole run (they are not stored).
#pragma once

#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/gfx/sprite.h"
#include "game/rewards/stamp.h"

class Stamps : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<Stamps> create();
    std::string typeName() const override { return "Stamps"; }

    // Every stamp printed in this run, in order.
    static std::vector<Stamp>& placedStamps();

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;

    void goBackCorner();
    void goBackMenu();
    void stampBack();
    void applause(float dt);

    engine::Sprite* magicStamp() const { return magicStamp_; }
    engine::Node* innerLayer() const { return inner_; }
    bool isDragging() const { return dragging_; }

    static constexpr engine::Vec2 kCorner{148, 164};

  private:
    void init();
    engine::Vec2 besideHome(engine::Vec2 at, engine::Size print) const;
    void pulse();
    void sendBack();
    engine::Vec2 designPoint(const engine::Touch& touch) const;
    static bool inDropZone(engine::Vec2 p);

    engine::Node* inner_ = nullptr;
    engine::Sprite* board_ = nullptr;
    engine::Sprite* magicStamp_ = nullptr;
    // The endless pulse while it runs: a touch beside the stamp stops only this, never the glide home.
    engine::Action* pulse_ = nullptr;
    bool dragging_ = false;
    engine::Vec2 lastTouch_{};
};
