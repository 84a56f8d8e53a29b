// Game3: four animals on a ring; the parents stand in the lower row, and the same pictures drawn
// small are the babies above them. Connected pairs stay big; the praise follows 0.6 s later.
#include "game/activities/game3.h"

Game3::Game3()
    : ConnectingActivity({
          .pairs = 4,
          .rowY = 470,
          .rowA = {"an", 0.8f, {0, -200}},
          .rowB = {"an", 0.45f, {0, 0}},
          .letterSounds = false,
          .hitMargin = 0,
          .dragGrowth = 1.2f,
          .banner = {"Connect these baby animals to their parents.", "connect_baby", ""},
          .questionSound = "qgame3.mp3",
          .onConnect = OnConnect::StayEnlarged,
      }) {}
