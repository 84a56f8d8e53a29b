// The record of one printed stamp: where it was printed (design units) and which picture. A plain
// value, never drawn and never part of the node tree, so the list of them can outlive every scene
// (and the director) without touching the engine.
#pragma once

#include "engine/core/types.h"

class Stamp {
  public:
    static Stamp stampWithPosition(engine::Vec2 point, int stamp);

    engine::Vec2 getPoint() const { return point_; }
    void setPoint(engine::Vec2 point) { point_ = point; }
    int getStamp() const { return stamp_; }
    void setStamp(int stamp) { stamp_ = stamp; }

  private:
    engine::Vec2 point_{};
    int stamp_ = 0;
};
