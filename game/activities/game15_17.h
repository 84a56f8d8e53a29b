// Activities 15 and 17, "Paint all the happy (sad, angry) faces." and "Paint all the balloons.":
// several right pictures, each painted by its own tap; the question ends when all are painted.
#pragma once

#include <memory>

#include "game/frame/pick_one.h"

class Game15 : public PickOneActivity {
  public:
    static std::unique_ptr<Game15> create() { return std::make_unique<Game15>(); }
    std::string typeName() const override { return "Game15"; }

    int mood() const { return mood_; }  // 0 happy, 1 sad, 2 angry

  protected:
    PickOneContent chooseContent() override;

  private:
    int mood_ = 0;
};

class Game17 : public PickOneActivity {
  public:
    static std::unique_ptr<Game17> create() { return std::make_unique<Game17>(); }
    std::string typeName() const override { return "Game17"; }

  protected:
    PickOneContent chooseContent() override;
};
