// The activity screen: background, the two children who react and blink, four crayons, the pink
// bar and the back button. It picks the next activity among those switched on, hosts its
// question container and, after three finished questions in a row, opens the stamp board.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/node.h"
#include "engine/gfx/sprite.h"
#include "engine/input/menu.h"
#include "game/frame/question.h"

// Where the activity screen leads, handed in by the application (game/app/screens.cpp): the
// frame knows neither the activities nor the screens around it.
struct ScreenLinks {
    ActivityMaker activity = nullptr;
    void (*back)() = nullptr;        // the back button
    void (*stampBoard)() = nullptr;  // after the third finished question in a row
};

class GameLayer : public engine::Layer {
  public:
    static std::unique_ptr<engine::Scene> scene(const ScreenLinks& links);
    static std::unique_ptr<GameLayer> create(const ScreenLinks& links);
    explicit GameLayer(const ScreenLinks& links) : links_(links) {}
    std::string typeName() const override { return "GameLayer"; }

    void onEnter() override;
    // The window has a new size: the screen takes its new place and scale, and what stands by the
    // window's edges (the children, the bar, the back button, the banner, the speaker) follows them.
    void relayout();
    void onBackKey() override {}  // the back key does nothing on this screen

    // The colour of crayon 0 to 3 (blue, green, yellow, red).
    static engine::Color3 crayonColour(int crayon);
    engine::Color3 getActiveColor() const;
    int getActiveColorNumber() const;
    std::vector<engine::Sprite*> getKids() const;

    static int nbOpenedActivities();
    static bool canPlay(int n);

    void nextQuestion(float dt);
    void back(engine::MenuItem* sender);
    void btnCrayon(engine::MenuItem* sender);
    void blink(float dt);
    void deblink(float dt);

    Question* question() const { return question_; }
    engine::Menu* crayonMenu() const { return crayonMenu_; }

  private:
    void addCrayonsToScene();
    void placeByWindowEdges();
    static int chooseActivity(int last);

    ScreenLinks links_;
    engine::Menu* crayonMenu_ = nullptr;
    Question* question_ = nullptr;
    engine::Sprite* boy_ = nullptr;
    engine::Sprite* girl_ = nullptr;
    engine::Sprite* boyBlink_ = nullptr;
    engine::Sprite* girlBlink_ = nullptr;
    engine::Sprite* bar_ = nullptr;
    engine::MenuItem* backButton_ = nullptr;
};
