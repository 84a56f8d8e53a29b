// Activities 5 and 6, "Paint the tallest robot." and "Paint the shortest robot.": three robots of
// one model and three heights in a row. The twins differ only in their row of data.
#pragma once

#include <memory>

#include "game/frame/pick_one.h"

// What tells the twins apart: the asked height (1 short to 3 tall) and the question.
struct RobotQuestion {
    int targetHeight;
    const char* english;
    const char* key;
    const char* sound;
};

class RobotHeights : public PickOneActivity {
  public:
    explicit RobotHeights(const RobotQuestion& question) : question_(question) {}

  protected:
    PickOneContent chooseContent() override;

  private:
    RobotQuestion question_;  // a copy: the activity keeps nothing it does not own
};

class Game5 : public RobotHeights {
  public:
    Game5();
    static std::unique_ptr<Game5> create() { return std::make_unique<Game5>(); }
    std::string typeName() const override { return "Game5"; }
};

class Game6 : public RobotHeights {
  public:
    Game6();
    static std::unique_ptr<Game6> create() { return std::make_unique<Game6>(); }
    std::string typeName() const override { return "Game6"; }
};
