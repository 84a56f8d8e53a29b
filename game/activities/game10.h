// Activity 10, "How many": a row of two to eight balloons, socks or strawberries above three
// numbers; the right number starts the count, each picture pulsing as its number is spoken.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/frame/pick_one.h"

class Game10 : public PickOneActivity {
  public:
    static std::unique_ptr<Game10> create() { return std::make_unique<Game10>(); }
    std::string typeName() const override { return "Game10"; }

    void onExit() override;
    void askQuestion() override;
    void playLastSound(float dt);
    void startCountingItems(float dt);

    const std::array<int, 3>& numbers() const { return numbers_; }
    int pictureCount() const { return pictureCount_; }
    int kind() const { return kind_; }
    int countingIndex() const { return countingIndex_; }
    const std::vector<engine::Sprite*>& countedPictures() const { return countedPictures_; }

  protected:
    PickOneContent chooseContent() override;
    void addAfterItems() override;
    void lastRightTap() override;
    void countSaid();

  private:
    std::array<int, 3> numbers_{};
    int pictureCount_ = 0;
    int kind_ = 0;
    std::string picture_;
    int countingIndex_ = 0;
    bool counting_ = false;
    std::vector<engine::Sprite*> countedPictures_;
};
