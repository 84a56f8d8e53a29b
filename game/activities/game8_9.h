// Activities 8 and 9, "Can you paint the biggest one?" and "Can you paint the smallest one?": one
// animal three times at three sizes. The twins differ only in their row of data.
#pragma once

#include <memory>

#include "game/frame/pick_one.h"

struct SizeQuestion;

class AnimalSizes : public PickOneActivity {
  public:
    explicit AnimalSizes(const SizeQuestion& question) : question_(question) {}

  protected:
    PickOneContent chooseContent() override;

  private:
    const SizeQuestion& question_;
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
