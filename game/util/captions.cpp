// Captions: the fitting steps the menus, the stamp board and the activity banner share.
#include "game/util/captions.h"

#include <algorithm>
#include <limits>

using namespace engine;

void shrinkToWidth(Label& label, float maxWidth) {
    while (label.contentSize().width * label.scale() > maxWidth && label.scale() > 0.01f) {
        label.setScale(label.scale() - 0.01f);
    }
}

void keepOnTheFace(const std::vector<Label*>& captions, float low, float high) {
    float bottom = std::numeric_limits<float>::max();
    float top = std::numeric_limits<float>::lowest();
    for (const Label* caption : captions) {
        const Rect ink = caption->inkBox();
        if (ink.height <= 0) continue;
        const float k = caption->scale();
        const float y =
            caption->position().y + (ink.y - caption->anchorPoint().y * caption->contentSize().height) * k;
        bottom = std::min(bottom, y);
        top = std::max(top, y + ink.height * k);
    }
    if (top < bottom) return;
    if (top - bottom > high - low) {
        const float f = (high - low) / (top - bottom);
        const float middle = (top + bottom) / 2;
        for (Label* caption : captions) {
            caption->setScale(caption->scale() * f);
            caption->setPosition(caption->position().x, middle + (caption->position().y - middle) * f);
        }
        bottom = middle + (bottom - middle) * f;
        top = middle + (top - middle) * f;
    }
    const float shift = bottom < low ? low - bottom : top > high ? high - top : 0;
    for (Label* caption : captions)
        caption->setPosition(caption->position().x, caption->position().y + shift);
}
