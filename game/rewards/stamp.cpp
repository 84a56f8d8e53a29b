// Stamp: a plain record, never drawn.
#include "game/rewards/stamp.h"

std::unique_ptr<Stamp> Stamp::stampWithPosition(engine::Vec2 point, int stamp) {
    auto record = std::make_unique<Stamp>();
    record->setPoint(point);
    record->setStamp(stamp);
    return record;
}
