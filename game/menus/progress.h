// The parents' progress page, opened from the parent settings: a tile for every activity played
// (its icon, a bar for the finished questions, up to three stars for the share answered right at
// the first tap, and when it was last played), a bar for each of the last seven days of play,
// the minutes today and this week, and a clear button that acts only after a two-second hold.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/gfx/label.h"
#include "engine/gfx/sprite.h"
#include "engine/input/menu.h"
#include "game/frame/scale_button.h"

class Progress : public engine::Layer {
  public:
    static constexpr float kClearHold = 2;

    static std::unique_ptr<engine::Scene> scene();
    static std::unique_ptr<Progress> create();
    std::string typeName() const override { return "Progress"; }

    void onEnter() override;
    void onBackKey() override { back(nullptr); }

    void back(engine::MenuItem* sender);

    ScaleButton* clearButton() const { return clearButton_; }
    engine::Node* board() const { return board_; }

  private:
    void init();
    // Builds the tiles and the week's bars from the record (again after clearing).
    void showRecord();
    void addTile(engine::Node& board, int activity, engine::Vec2 at, int mostFinished);
    void addWeek(engine::Node& board);
    void addClearButton(engine::Node& inner);
    void checkHold(float dt);

    engine::Node* inner_ = nullptr;
    engine::Node* board_ = nullptr;
    ScaleButton* clearButton_ = nullptr;

    engine::HeldPress press_;  // the press being timed
    float held_ = 0;           // its seconds so far; -1 once it has cleared the record
};
