// Captions: the fitting steps the menus, the stamp board and the activity banner share.
#include "game/util/captions.h"

#include <algorithm>
#include <limits>

using namespace engine;

// Width here is the unscaled content width times the scale, so a 1000 unit label with maxWidth 870
// ends near scale 0.87. The 0.01 floor ends the loop even for a label that still does not fit.
void shrinkToWidth(Label& label, float maxWidth) {
    while (label.contentSize().width * label.scale() > maxWidth && label.scale() > 0.01f) {
        label.setScale(label.scale() - 0.01f);
    }
}

void keepOnTheFace(const std::vector<Label*>& captions, float low, float high) {
    // The limits start inverted, so if no caption has glyphs, top stays below bottom and nothing
    // is moved.
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    for (const Label* caption : captions) {
        const Rect ink = caption->inkBox();
        if (ink.height <= 0) continue;
        const float k = caption->scale();
        // The ink box is unscaled and measured from the content's corner, so the anchor's offset
        // is taken off before scaling.
        const float y =
            caption->position().y + (ink.y - caption->anchorPoint().y * caption->contentSize().height) * k;
        bottom = std::min(bottom, y);
        top = std::max(top, y + ink.height * k);
    }
    if (top < bottom) return;
    if (top - bottom > high - low) {
        // With a band of 10 to 50 and glyphs from 0 to 80, f is 0.5 and the middle 40: the glyphs
        // shrink to 20 to 60, then the shift of -10 brings them to 10 to 50.
        const float f = (high - low) / (top - bottom);
        const float middle = (top + bottom) / 2;
        for (Label* caption : captions) {
            caption->setScale(caption->scale() * f);
            caption->setPosition(caption->position().x, middle + (caption->position().y - middle) * f);
        }
        bottom = middle + (bottom - middle) * f;
        top = middle + (top - middle) * f;
    }
    // The span fits the band by now, so at most one edge is outside and a single shift is enough.
    const float shift = bottom < low ? low - bottom : top > high ? high - top : 0;
    for (Label* caption : captions)
        caption->setPosition(caption->position().x, caption->position().y + shift);
}

namespace {

// The caption's glyphs in its parent's units.
Rect inkInParent(const Label& caption) {
    const Rect ink = caption.inkBox();
    const float k = caption.scale();
    const Size size = caption.contentSize();
    const Vec2 anchor = caption.anchorPoint();
    return Rect{caption.position().x + (ink.x - anchor.x * size.width) * k,
                caption.position().y + (ink.y - anchor.y * size.height) * k, ink.width * k, ink.height * k};
}

}  // namespace

void keepInCircle(Label& caption, Vec2 centre, float radius) {
    auto inside = [&] {
        const Rect r = inkInParent(caption);
        if (r.width <= 0) return true;
        // A circle is convex, so four corners inside mean the whole box is inside.
        for (const Vec2 corner : {Vec2{r.x, r.y}, Vec2{r.x + r.width, r.y}, Vec2{r.x, r.y + r.height},
                                  Vec2{r.x + r.width, r.y + r.height}}) {
            const float dx = corner.x - centre.x, dy = corner.y - centre.y;
            if (dx * dx + dy * dy > radius * radius) return false;
        }
        return true;
    };
    while (!inside() && caption.scale() > 0.02f) caption.setScale(caption.scale() - 0.01f);
}

void keepApart(Label& upper, Label& lower, float gap) {
    auto apart = [&] {
        const Rect a = inkInParent(upper), b = inkInParent(lower);
        return a.height <= 0 || b.height <= 0 || a.y - (b.y + b.height) >= gap;
    };
    // Both scales drop by the same step, and the loop ends once either reaches the floor, even if
    // the gap is not yet met.
    while (!apart() && upper.scale() > 0.02f && lower.scale() > 0.02f) {
        upper.setScale(upper.scale() - 0.01f);
        lower.setScale(lower.scale() - 0.01f);
    }
}
