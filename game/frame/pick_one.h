// The pick-one frame: pictures in slots, one (or more) of them right. An activity describes its
// question as content (slots, frames, scales, right flags, item sounds, banner, spoken question,
// kind of wrong-answer feedback); the frame builds the screen, asks the question and answers
// the taps: a right tap paints the hidden fill in the crayon's colour with stars and praise, and
// says the item's sound 0.4 s later; a wrong one frowns. An item without a sound says nothing,
// neither when it is right nor when it is wrong.
//
// What an activity adds beyond its items goes through three hooks: pictures drawn before the
// items (a panel, a sequence under them), pictures drawn after them (over them, before the
// banner), and what the tap that gives the last needed right answer does after painting (the
// question ends by default; counting the pictures aloud first is another ending).
//
// Instead of the right flags, the crayon may judge a tap (a pattern to copy): an item is right
// when the raised crayon is its own; it is painted once, with one star burst and no sound of its
// own, stays tappable, and a tap on it painted is ignored with its crayon and wrong with another.
#pragma once

#include <string>
#include <vector>

#include "game/frame/activity.h"

class ItemChoice;
class Question;

// One answer picture: its outline frame and the white fill frame drawn under it.
struct PickOneItem {
    engine::Vec2 point;
    std::string frame;
    std::string fillFrame;
    bool correct = false;
    std::string sound;  // empty: the item says nothing
    float scale = 1;    // the item's and its fill's
    int crayon = 0;     // the crayon that paints it right, when the crayon judges the taps
};

enum class WrongTap {
    SayItThenFrown,  // the item's sound at once, the frown 0.7 s later unless the question ends
    FrownAtOnce,     // no item sound, the frown at once
};

struct PickOneContent {
    std::vector<PickOneItem> items;
    int needed = 1;
    BannerText banner;
    QuestionVoice voice;
    WrongTap wrongTap = WrongTap::SayItThenFrown;
    bool askBeforeItems = false;  // the question is spoken before the pictures are built
    bool crayonJudges = false;    // each item's crayon, not its right flag, decides
};

class PickOneActivity : public Activity {
  public:
    void onEnter() override;
    void askQuestion() override;
    virtual void answer(ItemChoice* sender);

    int neededRightTaps() const { return needed_; }
    int rightTaps() const { return rightTaps_; }
    const std::vector<ItemChoice*>& items() const { return items_; }
    engine::Label* banner() const { return banner_; }

  protected:
    // Draws this question's content; called once as the activity enters the stage.
    virtual PickOneContent chooseContent() = 0;
    // The banner text; activities with their own rule (or a log line) override it.
    virtual std::string bannerString(const BannerText& banner) { return bannerText(banner); }
    // Called once the content is chosen, just before the items are added, and just after.
    virtual void addBeforeItems() {}
    virtual void addAfterItems() {}
    // The right tap that gives the last needed right answer, once its item is painted.
    virtual void lastRightTap() { gameDone(); }

    PickOneContent content_;

  private:
    void buildItems();
    void answerByCrayon(Question& q, ItemChoice* sender);
    // Shows the item's fill in the raised crayon's colour and counts the right tap.
    void paint(ItemChoice* sender);

    int needed_ = 1;
    int rightTaps_ = 0;
    std::vector<ItemChoice*> items_;
    engine::Label* banner_ = nullptr;
};
