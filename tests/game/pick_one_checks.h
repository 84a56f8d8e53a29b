// What the pick-one activities' tests check on every picture: where it stands, what it shows, its
// scale and its fill's, whether it is right and what it says; and the sounds a question speaks.
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "game/frame/pick_one.h"

struct ExpectedItem {
    engine::Vec2 point;
    std::string frame;  // the fill is "f-" + frame
    float scale = 1;
    bool correct = false;
    std::string sound;
};

// Every item as expected, its fill under it at the same point and scale, hidden.
void expectItems(const PickOneActivity& activity, const std::vector<ExpectedItem>& expected);

// The frame names of the items, in slot order.
std::vector<std::string> itemFrames(const PickOneActivity& activity);

// The index of the one right item; -1 (and a failure) unless exactly one is right.
int rightItem(const PickOneActivity& activity);

// Effect names without the page turn that opens every new screen.
std::vector<std::string> withoutPageTurn(std::vector<std::string> effects);
