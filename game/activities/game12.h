// Activity 12, "Use the pattern and paint the shapes.": four shapes in the crayons' colours on a
// panel, the same shapes unpainted below in another order; each is painted right only with the
// crayon of its colour in the pattern.
#pragma once

#include <array>
#include <memory>

#include "game/frame/pick_one.h"

class Game12 : public PickOneActivity {
  public:
    static std::unique_ptr<Game12> create() { return std::make_unique<Game12>(); }
    std::string typeName() const override { return "Game12"; }

  protected:
    PickOneContent chooseContent() override;
    void addBeforeItems() override;
    void addAfterItems() override;

  private:
    std::array<int, 4> shapes_{};   // in the pattern's order
    std::array<int, 4> colours_{};  // the crayon of each
};
