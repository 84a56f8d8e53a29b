// Activities 8 and 9, "Can you paint the biggest one?" and "Can you paint the smallest one?": one
// animal three times at three sizes. The twins differ only in their row of data.
#pragma once

#include <memory>

#include "game/frame/pick_one.h"

// What tells the twins apart: the asked size, the two other sizes in slot order and the question.
struct SizeQuestion {
    float targetScale;
    float otherScales[2];
    const char* english;
    const char* key;
    const char* sound;
};

class AnimalSizes : public PickOneActivity {
  public:
    explicit AnimalSizes(const SizeQuestion& question) : question_(question) {}

  protected:
    PickOneContent chooseContent() override;

  private:
    SizeQuestion question_;  // a copy: the activity keeps nothing it does not own
};

class Game8 : public AnimalSizes {
  public:
    Game8();
    static std::unique_ptr<Game8> create() { return std::make_unique<Game8>(); }
    std::string typeName() const override { return "Game8"; }
};

class Game9 : public AnimalSizes {
  public:
    Game9();
    static std::unique_ptr<Game9> create() { return std::make_unique<Game9>(); }
    std::string typeName() const override { return "Game9"; }
};
