// A random player with several fingers at once, as small children play: fingers land, slide and
// lift in any order, the system cancels some, the back key and trips to the background come in
// between. It plays the game from its start on the scenario fixture and sees the live screen, so
// it presses what is there (the right answer now and then, the magic stamp on the board). When
// every finger is up nothing may stay pressed or dragged, and the settings stay possible.
#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <set>

#include "engine/input/menu.h"
#include "fixture.h"
#include "game/app/app_delegate.h"
#include "game/app/links.h"
#include "game/frame/connecting.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "game/rewards/stamps.h"
#include "game/util/settings_keys.h"

using namespace engine;

namespace {

// splitmix64: the same stream on every machine.
class Dice {
  public:
    explicit Dice(std::uint64_t seed) : state_(seed) {}
    int below(int n) {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return static_cast<int>((z ^ (z >> 31)) % static_cast<std::uint64_t>(n));
    }
    float between(float a, float b) { return a + (b - a) * static_cast<float>(below(10001)) / 10000; }

  private:
    std::uint64_t state_;
};

struct Finger {
    bool down = false;
    Vec2 at;
};

class FingersTest : public GameTest, public ::testing::WithParamInterface<std::uint64_t> {
  protected:
    static void visibleOfType(Node* node, const std::string& type, std::vector<Node*>& out) {
        if (!node || !node->isVisible()) return;
        if (node->typeName() == type) out.push_back(node);
        for (Node* child : node->children()) visibleOfType(child, type, out);
    }
    std::vector<Node*> visible(const std::string& type) const {
        std::vector<Node*> out;
        visibleOfType(director().runningScene(), type, out);
        return out;
    }
    std::string screenName() const {
        Node* main = mainLayer();
        return main ? main->typeName() : "";
    }

    // Where a finger lands: mostly on something that can be pressed on this screen.
    Vec2 target(Dice& dice) {
        if (Stamps* board = layer<Stamps>(); board && dice.below(100) < 70)
            return windowPoint(*board->magicStamp());
        // The parents' scenes open only after a hold; a child who got there finds the way out.
        if ((screenName() == "Settings" || screenName() == "Language") && dice.below(100) < 20) {
            for (Node* n : visible("ScaleButton")) {
                if (static_cast<MenuItem*>(n)->normalImage()->imageName() == "bt_Back.png")
                    return windowPoint(*n);
            }
        }
        std::vector<Node*> answers = visible("ItemChoice");
        std::vector<Node*> right;
        for (Node* n : answers) {
            if (static_cast<ItemChoice*>(n)->correct) right.push_back(n);
        }
        // Pictures to connect: a line being drawn is mostly taken to its partner, as the stamp is
        // to the board; otherwise any free picture starts one.
        if (const Node* partner = partnerOfHeldPiece(); partner && dice.below(100) < 90)
            return windowPoint(*partner);
        for (Node* n : visible("ItemChoice18")) {
            if (static_cast<ItemChoice18*>(n)->done) continue;
            answers.push_back(n);
            right.push_back(n);
        }
        std::vector<Node*> buttons = visible("ScaleButton");
        for (Node* n : visible("MenuItem")) buttons.push_back(n);
        const int roll = dice.below(100);
        const std::vector<Node*>& pool = roll < 25   ? right
                                         : roll < 50 ? answers
                                         : roll < 80 ? buttons
                                                     : right;
        if (roll < 90 && !pool.empty()) {
            const Vec2 p =
                windowPoint(*pool[static_cast<std::size_t>(dice.below(static_cast<int>(pool.size())))]);
            return {std::clamp(p.x + dice.between(-15, 15), 1.0f, 1023.0f),
                    std::clamp(p.y + dice.between(-15, 15), 1.0f, 639.0f)};
        }
        return {dice.between(0, 1024), dice.between(0, 640)};
    }

    // The picture a line is being drawn to, if one is being drawn.
    const Node* partnerOfHeldPiece() const {
        auto* screen = layer<GameLayer>();
        Question* question = screen ? screen->question() : nullptr;
        for (Node* n : question ? question->children() : std::vector<Node*>{}) {
            auto* connecting = dynamic_cast<ConnectingActivity*>(n);
            const ItemChoice18* held = connecting ? connecting->selectedItem() : nullptr;
            if (!held) continue;
            for (const auto* row : {&connecting->rowA(), &connecting->rowB()}) {
                for (const ItemChoice18* piece : *row) {
                    if (piece != held && !piece->done && piece->pairNumber == held->pairNumber) return piece;
                }
            }
        }
        return nullptr;
    }

    // What must hold after every frame, and with every finger up.
    void checkSettings() const {
        const int crayon = director().store().getInt(keys::whichCrayon);
        EXPECT_TRUE(crayon >= 0 && crayon <= 3) << "whichCrayon " << crayon;
        const int count = director().store().getInt(keys::nbRightQuestionsInRow);
        EXPECT_TRUE(count >= 0 && count <= 2) << "nbRightQuestionsInRow " << count;
    }
    // On the activity screen the stored crayon is the one raised, and only it.
    void checkCrayons() const {
        auto* screen = layer<GameLayer>();
        if (!screen || !screen->crayonMenu()) return;
        const auto crayons = screen->crayonMenu()->items();
        const int stored = director().store().getInt(keys::whichCrayon);
        for (std::size_t i = 0; i < crayons.size(); ++i) {
            const bool raised = crayons[i]->position().y > 0;
            EXPECT_EQ(raised, static_cast<int>(i) == stored)
                << "crayon " << i << " with crayon " << stored << " stored";
        }
    }
    // Once a question is finished, however the fingers go on, neither praise nor frown is heard
    // until the next screen.
    void checkNoVoiceAfterTheEnd(const Question*& finished, std::size_t& heardUpTo) const {
        auto* screen = layer<GameLayer>();
        const Question* question = screen ? screen->question() : nullptr;
        if (question != finished) finished = nullptr;
        if (!finished && question && question->isFinished()) {
            finished = question;
            heardUpTo = log_.size();
        }
        if (!finished) return;
        for (; heardUpTo < log_.size(); ++heardUpTo) {
            const std::string name = log_[heardUpTo].name();
            if (log_[heardUpTo].event != "effect") continue;
            EXPECT_EQ(name.find("wrong_"), std::string::npos) << name << " after the question was finished";
            EXPECT_EQ(name.find("correct_"), std::string::npos) << name << " after the question was finished";
        }
    }
    void checkNothingHeld() const {
        for (const char* type : {"MenuItem", "ScaleButton", "ItemChoice"}) {
            for (Node* n : findAll(director().runningScene(), type))
                EXPECT_FALSE(static_cast<MenuItem*>(n)->isSelected())
                    << type << " stays pressed on " << screenName();
        }
        if (Stamps* board = layer<Stamps>()) {
            EXPECT_FALSE(board->isDragging()) << "the stamp stays dragged";
        }
        for (Node* n : findAll(director().runningScene(), "Game3")) expectNoLineHalfDrawn(n);
        for (Node* n : findAll(director().runningScene(), "Game18")) expectNoLineHalfDrawn(n);
    }
    static void expectNoLineHalfDrawn(Node* n) {
        auto* connecting = static_cast<ConnectingActivity*>(n);
        EXPECT_EQ(connecting->selectedItem(), nullptr) << "a line stays held";
        int shown = 0;
        for (const Sprite* line : connecting->lines()) shown += line->isVisible() ? 1 : 0;
        EXPECT_EQ(shown, connecting->connectionsMade()) << "a line shows without its connection";
    }
};

TEST_P(FingersTest, ThreeFingersAtOnceNeverLeaveAButtonPressed) {
    Dice dice(GetParam());
    app::applicationDidFinishLaunching();
    std::array<Finger, 3> fingers;
    std::map<std::string, int> screens;
    std::string last;
    int lastCount = 0;
    bool boardDue = false;
    const Question* finishedQuestion = nullptr;
    std::size_t linksSeen = 0;
    std::set<Micros> touched;  // when a finger came down or moved, in the game's time
    const std::set<std::string> gameLinks = {
        links::storeDetailsLink, links::parentsPageLink, links::moreGamesLink,  links::newsLink,
        links::videoLink,        links::socialPageLink,  links::supportMailLink};
    std::size_t heardUpTo = 0;
    constexpr int kFrames = 240 * 60;
    bool lifted = false;  // a finger came up in the last frame
    for (int frame = 0; frame < kFrames && !director().hasEnded(); ++frame) {
        const bool liftedBefore = lifted;
        lifted = false;
        const int id = dice.below(3);
        Finger& f = fingers[static_cast<std::size_t>(id)];
        const int roll = dice.below(1000);
        if (roll < 60) {
            if (!f.down) {
                f = {true, target(dice)};
                touched.insert(director().time());
                director().touchBegan(id + 1, f.at);
            } else {
                // Slides a little, or across to somewhere else (the stamp towards the board).
                const bool drawing = partnerOfHeldPiece() != nullptr;
                const Vec2 to = dice.below(3) == 0 || drawing
                                    ? target(dice)
                                    : Vec2{dice.between(100, 900), dice.between(80, 500)};
                f.at = {f.at.x + (to.x - f.at.x) / 3, f.at.y + (to.y - f.at.y) / 3};
                // A line is drawn in one sweep.
                if (drawing) f.at = to;
                director().touchMoved(id + 1, f.at);
                touched.insert(director().time());
            }
        } else if (roll < 100 && f.down) {
            director().touchEnded(id + 1, f.at);
            f.down = false;
            lifted = true;
        } else if (roll < 104 && f.down) {
            director().touchCancelled(id + 1);
            f.down = false;
            lifted = true;
        } else if (roll < 106 && (screenName() == "GameLayer" || screenName() == "Stamps") && !liftedBefore) {
            // On the main menu the back key ends the game; a key pressed as the screen changes
            // (a finger just lifted from the back button) reaches the next one.
            director().backKey();
        } else if (roll < 107) {
            app::applicationDidEnterBackground();
            step(dice.below(120));
            app::applicationWillEnterForeground();
        }
        step();
        checkSettings();
        // Each finished question counts one; the third opens the stamp board and starts again.
        const int count = store().getInt(keys::nbRightQuestionsInRow);
        if (count != lastCount) {
            EXPECT_EQ(count, (lastCount + 1) % 3) << "the question count went from " << lastCount;
            boardDue = count == 0;
            lastCount = count;
        }
        if (screenName() != last) {
            last = screenName();
            ++screens[last];
            if (last == "Stamps") {
                EXPECT_TRUE(boardDue) << "the stamp board opens only after the third finished question";
            }
            if (last == "Stamps" || last == "GameLayer") boardDue = false;
        }
        checkCrayons();
        checkNoVoiceAfterTheEnd(finishedQuestion, heardUpTo);
        // On the main menu a link opens one second after the press that began a hold, while a
        // finger is still down; the parents' scenes, reached only through that hold, open theirs
        // on a tap. Every link is one of the game's.
        for (; linksSeen < opened_.size(); ++linksSeen) {
            EXPECT_TRUE(gameLinks.count(opened_[linksSeen])) << opened_[linksSeen];
            if (screenName() != "MainMenu") continue;
            bool down = false;
            for (const Finger& g : fingers) down = down || g.down;
            EXPECT_TRUE(down) << opened_[linksSeen] << " opened with no finger down";
            // The hold began when a finger landed on or slid onto the button.
            const auto began = touched.lower_bound(director().time() - seconds(1.0 + 2.5 / 60));
            EXPECT_TRUE(began != touched.end() && *began <= director().time() - seconds(1.0 - 2.5 / 60))
                << opened_[linksSeen] << " opened but no hold began a second before";
        }
        bool anyDown = false;
        for (const Finger& g : fingers) anyDown = anyDown || g.down;
        if (!anyDown) checkNothingHeld();
        if (HasFailure()) {
            FAIL() << "seed " << GetParam() << ", frame " << frame << ", screen " << screenName();
        }
    }
    EXPECT_FALSE(director().hasEnded());
    // It played deep: questions, the board, a stamp.
    EXPECT_GT(screens["GameLayer"], 3);
    EXPECT_GT(screens["Stamps"], 0);
    EXPECT_FALSE(Stamps::placedStamps().empty());
}

// Seeds whose four minutes reach the stamp board (seed 5's walk spends most of them in the parents'
// scenes and the menus).
INSTANTIATE_TEST_SUITE_P(Seeds, FingersTest, ::testing::Values(1u, 2u, 3u, 4u, 6u));

}  // namespace
