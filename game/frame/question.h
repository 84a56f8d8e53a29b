// The container of one question: it creates the activity of its number when it enters the stage
// and gives every activity the same feedback (stars, the delayed word, praise, the frown, the
// celebration) and the children's pictures on the activity screen.
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"

class Activity;
class GameLayer;

// The activity layer for question n, or null when n has none (the application hands in its table).
using ActivityMaker = std::unique_ptr<engine::Layer> (*)(int n);

class Question : public engine::Layer {
  public:
    static std::unique_ptr<Question> questionWithNumber(int n, ActivityMaker makeActivity);
    static std::unique_ptr<Question> create();
    std::string typeName() const override { return "Question"; }
    void describe(engine::Fields& fields) const override;

    void onEnter() override;
    void onExit() override;

    // What activities call on their parent. dt is ignored; activities pass 1.
    void particle(const engine::Node* item);
    // `now` plays at once and `later` once after delay seconds; an empty name is no sound. A
    // second call before the first `later` has played replaces the word but keeps the timer.
    void playSound(const std::string& now, float delay, const std::string& later);
    void rightAnswer(float dt);
    // The praise of the right answer just given waits until givePraise().
    void holdPraise();
    void givePraise();
    void wrongAnswerLag(float dt);
    void wrongAnswer(float dt);
    void finalAnswer(float dt);
    // The celebration, with its cheer, comes this long after finalAnswer instead of 1.0 s: where a
    // praise begun at the end would still be speaking then.
    void celebrateAfter(float seconds);

    int number() const { return number_; }
    bool isFinished() const { return finished_; }
    GameLayer* screen() const;
    // The activity asked in this question (null before it entered the stage).
    Activity* activity() const;

  private:
    void rightAnswerLag(float dt);
    void resetKids(float dt);
    void finalAnswerLag(float dt);
    void playScheduledSound(float dt);
    void setKids(const char* boyFrame, const char* girlFrame);
    // The parents' progress page counts the time spent on a question until it is finished.
    void countPlayTime();

    int number_ = 0;
    ActivityMaker makeActivity_ = nullptr;
    bool finished_ = false;
    std::string scheduledSound_;
    bool wrongTapped_ = false;
    bool playing_ = false;
    engine::Micros startedAt_ = 0;
};
