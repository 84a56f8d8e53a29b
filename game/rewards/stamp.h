// The record of one printed stamp: where it was printed (design units) and which picture.
#pragma once

#include <memory>

#include "engine/core/node.h"

class Stamp : public engine::Node {
  public:
    static std::unique_ptr<Stamp> stampWithPosition(engine::Vec2 point, int stamp);
    std::string typeName() const override { return "Stamp"; }

    engine::Vec2 getPoint() const { return point_; }
    void setPoint(engine::Vec2 point) { point_ = point; }
    int getStamp() const { return stamp_; }
    void setStamp(int stamp) { stamp_ = stamp; }

  private:
    engine::Vec2 point_{};
    int stamp_ = 0;
};
