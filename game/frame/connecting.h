// The connecting frame: three pairs of pictures in two rows; the child drags a line from a picture
// to its partner in the other row. An activity gives its rules as data (which pictures, where,
// how big, how a connection looks and sounds); the frame builds the rows, handles the touches
// itself and finishes the question after the third connection.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "game/frame/activity.h"

class ItemChoice18;

// One row of pictures: frame prefix + pair number + ".png", its scale and where it stands from
// the column points.
struct ConnectingRow {
    std::string framePrefix;
    float scale = 1;
    engine::Vec2 offset;
};

// What a right connection does beyond the shared pop and stars.
enum class OnConnect {
    StayEnlarged,  // both pictures stay grown; praise 0.6 s later
    PulseAndSay,   // both pictures pulse for ever; the line sound and the end picture's name
};

struct ConnectingRules {
    int pairs = 4;  // pair numbers run 1 to pairs and wrap
    float rowY = 0;
    ConnectingRow rowA;
    ConnectingRow rowB;
    bool letterSounds = false;  // each picture says its letter
    float hitMargin = 0;        // the touch area grows by this on every side
    float dragGrowth = 1;       // the picture held grows to its scale times this
    BannerText banner;
    std::string questionSound;
    OnConnect onConnect = OnConnect::StayEnlarged;
};

class ConnectingActivity : public Activity {
  public:
    void onEnter() override;
    void onExit() override;
    void askQuestion() override;

    bool onTouchBegan(const engine::Touch& touch) override;
    void onTouchMoved(const engine::Touch& touch) override;
    void onTouchEnded(const engine::Touch& touch) override;
    void onTouchCancelled(const engine::Touch& touch) override;

    int neededConnections() const { return needed_; }
    int connectionsMade() const { return made_; }
    const std::vector<ItemChoice18*>& rowA() const { return rowA_; }
    const std::vector<ItemChoice18*>& rowB() const { return rowB_; }
    const std::array<engine::Sprite*, 3>& lines() const { return lines_; }
    ItemChoice18* selectedItem() const { return selected_; }
    engine::Label* banner() const { return banner_; }

  protected:
    explicit ConnectingActivity(ConnectingRules rules) : rules_(std::move(rules)) {}

  private:
    void buildRows();
    ItemChoice18* addItem(const ConnectingRow& row, int pair, engine::Vec2 column);
    engine::Vec2 designPoint(const engine::Touch& touch) const;
    bool hits(const ItemChoice18& item, engine::Vec2 p) const;
    ItemChoice18* itemAt(const std::vector<ItemChoice18*>& row, engine::Vec2 p) const;
    // The current line runs from the start point to p, in the crayon's colour.
    void drawLineTo(engine::Vec2 p);
    engine::Sprite* currentLine() const { return lines_[static_cast<std::size_t>(made_)]; }
    void connect(ItemChoice18* end);
    // The drag ends without a connection: the picture shrinks back and the line goes.
    void takeBack();

    ConnectingRules rules_;
    int needed_ = 3;
    int made_ = 0;
    std::vector<ItemChoice18*> rowA_;
    std::vector<ItemChoice18*> rowB_;
    std::array<engine::Sprite*, 3> lines_{};
    ItemChoice18* selected_ = nullptr;
    int touchId_ = 0;
    engine::Vec2 start_;
    bool startedInRowA_ = false;
    engine::Label* banner_ = nullptr;
};
