// Stamp: a plain record, never drawn.
#include "game/rewards/stamp.h"

Stamp Stamp::stampWithPosition(engine::Vec2 point, int stamp) {
    Stamp record;
    record.setPoint(point);
    record.setStamp(stamp);
    return record;
}
