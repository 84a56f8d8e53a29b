// Activity 16, "Objects by use": an umbrella, scissors, an airplane and socks in fixed places; the
// question names a use, and its number is also the slot of the object that serves it.
#pragma once

#include <memory>

#include "game/frame/pick_one.h"

class Game16 : public PickOneActivity {
  public:
    static std::unique_ptr<Game16> create() { return std::make_unique<Game16>(); }
    std::string typeName() const override { return "Game16"; }

    int questionNumber() const { return question_; }

  protected:
    PickOneContent chooseContent() override;

  private:
    int question_ = 0;
};
