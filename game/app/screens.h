// The steps from one screen to another, in one place: the screens call these instead of knowing
// each other, and the activity screen is handed its links from here.
#pragma once

#include <memory>

#include "engine/core/node.h"

struct ScreenLinks;

namespace screens {

void showMainMenu();
void showStampBoard();
// A new activity screen with the next question, at once.
void showQuestion();
// The activity screen as a scene of its own (to run first, or inside a transition).
std::unique_ptr<engine::Scene> questionScreen();
// What the activity screen leads to: the activity table, the main menu, the stamp board.
const ScreenLinks& links();

}  // namespace screens
