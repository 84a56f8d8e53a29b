// Game18: the letters wrap from Z to A ("Y Z A"). Letters are thin, so the touch area reaches 12
// units beyond each picture; connected letters pulse and say their name.
#include "game/activities/game18.h"

Game18::Game18()
    : ConnectingActivity({
          .pairs = 26,
          .rowY = 450,
          .rowA = {"abc", 0.8f, {0, 0}},
          .rowB = {"labc", 0.8f, {0, -200}},
          .letterSounds = true,
          .hitMargin = 12,
          .dragGrowth = 1.3f,
          .banner = {"Connect the big letters to the small ones.", "draw_line", ""},
          .questionSound = "qgame18.mp3",
          .onConnect = OnConnect::PulseAndSay,
      }) {}
