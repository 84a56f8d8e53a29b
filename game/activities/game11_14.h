// Activities 11 and 14, "Paint the number that comes next." and "Paint the shape that comes
// next.": a row that ends in a question mark on a panel, its members lighting up one after
// another and named while the question plays, and three answers below.
#pragma once

#include <memory>
#include <string>

#include "game/frame/pick_one.h"

class SequenceActivity : public PickOneActivity {
  protected:
    // The panel behind the row.
    void addBeforeItems() override;
    // A member of the row: `value` in its tag; after `delay` it grows to `pulseScale`, says its
    // name, waits 0.4 s and shrinks back to `restScale`.
    void addMember(std::unique_ptr<engine::Node> member, engine::Vec2 at, int z, int value, float delay,
                   float restScale, float pulseScale);
    // What a member with this tag says.
    virtual std::string memberSound(int tag) const = 0;

  public:
    void playSoundForSprite(engine::Node* member);
};

class Game11 : public SequenceActivity {
  public:
    static std::unique_ptr<Game11> create() { return std::make_unique<Game11>(); }
    std::string typeName() const override { return "Game11"; }

  protected:
    PickOneContent chooseContent() override;
    void addBeforeItems() override;
    std::string memberSound(int tag) const override;

  private:
    int next_ = 0;  // the right number
};

class Game14 : public SequenceActivity {
  public:
    static std::unique_ptr<Game14> create() { return std::make_unique<Game14>(); }
    std::string typeName() const override { return "Game14"; }

  protected:
    PickOneContent chooseContent() override;
    void addAfterItems() override;
    std::string memberSound(int tag) const override;

  private:
    int shapes_[3] = {};  // A, B and C of the pattern
};
