// The soak: an automatic player answers question after question on every activity built so far,
// prints a stamp at every board, and the game's memory stays flat: at the end within 5 % of what
// it was after the first hundred questions (the records of the printed stamps, which rightly grow,
// aside), with no leak. KOLIRAMA_SOAK_QUESTIONS sets how many (300 here; scripts/soak plays 10,000).
#include <malloc.h>

#include <cstdlib>
#include <iostream>
#include <map>
#include <set>

#include "engine/input/menu.h"
#include "fixture.h"
#include "game/activities/activity_table.h"
#include "game/app/screens.h"
#include "game/frame/game_layer.h"
#include "game/frame/item_choice.h"
#include "game/frame/question.h"
#include "game/rewards/stamps.h"
#include "game/util/settings_keys.h"

#ifdef __SANITIZE_ADDRESS__
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
extern "C" int __lsan_do_recoverable_leak_check();
#endif

using namespace engine;

namespace {

// Bytes the program holds on its heap right now.
std::size_t heapInUse() {
#ifdef __SANITIZE_ADDRESS__
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

int questionsWanted() {
    const char* text = std::getenv("KOLIRAMA_SOAK_QUESTIONS");
    return text && std::atoi(text) > 0 ? std::atoi(text) : 300;
}

class SoakTest : public GameTest {
  protected:
    // The right answers still to paint on the screen (a pattern's shapes are right with their own
    // crayon), and the connecting pictures not yet joined.
    void collect(Node* node, std::vector<Node*>& right, std::vector<ItemChoice18*>& pairs) {
        if (!node || !node->isVisible()) return;
        if (auto* item = dynamic_cast<ItemChoice*>(node); item && item->correct && item->isEnabled())
            right.push_back(item);
        if (auto* item = dynamic_cast<ItemChoice*>(node);
            item && find(mainLayer(), "Game12") && item->fill() && !item->fill()->isVisible())
            right.push_back(item);
        if (auto* item = dynamic_cast<ItemChoice18*>(node); item && !item->done) pairs.push_back(item);
        for (Node* child : node->children()) collect(child, right, pairs);
    }
    int moves_ = 0;  // since the screen changed

    // One move of the player on whatever is showing; false if there was nothing to do.
    bool play() {
        if (!mainLayer()) return false;
        if (Stamps* board = layer<Stamps>()) {
            if (board->isDragging()) return false;
            press(windowPoint(*board->magicStamp()));
            move({400, 300});
            move({500, 320});
            release({500, 320});
            return true;
        }
        std::vector<Node*> right;
        std::vector<ItemChoice18*> pairs;
        collect(mainLayer(), right, pairs);
        if (!right.empty()) {
            auto* item = static_cast<ItemChoice*>(right.front());
            if (auto* game = layer<GameLayer>(); game && find(mainLayer(), "Game12"))
                tap(*game->crayonMenu()->children()[static_cast<std::size_t>(item->colourNumber)]);
            tap(*item);
            return true;
        }
        for (ItemChoice18* a : pairs) {
            for (ItemChoice18* b : pairs) {
                if (a != b && a->pairNumber == b->pairNumber) {
                    press(windowPoint(*a));
                    move(windowPoint(*b));
                    release(windowPoint(*b));
                    return true;
                }
            }
        }
        return false;
    }
};

}  // namespace

TEST_F(SoakTest, TenThousandQuestionsLeaveTheMemoryWhereItWas) {
    std::set<int> built;
    for (int n = 1; n <= kActivities; ++n) {
        store().setBool(keys::options(n), activities::has(n));
        if (activities::has(n)) built.insert(n);
    }
    ASSERT_FALSE(built.empty());

    const int wanted = questionsWanted();
    // The game's heap: what this test heard so far and the stamp records aside.
    const auto gameHeap = [&] {
        log_.clear();
        log_.shrink_to_fit();
        return heapInUse() - Stamps::placedStamps().capacity() * sizeof(Stamp);
    };
    std::map<int, int> asked;  // activity -> questions answered
    int answered = 0;
    // The heap is measured as a question follows a question: a stamp board, coming or going,
    // holds a picture of every stamp printed so far.
    std::size_t after100 = 0;
    std::size_t atEnd = 0;
    int activity = 0;  // of the question on the screen, 0 on the stamp board
    // Every new screen after a question means it was finished: the player never goes back.
    director().setSceneObserver([&](const std::string& name) {
        const bool afterAQuestion = activity > 0;
        if (afterAQuestion) {
            ++answered;
            ++asked[activity];
        }
        activity = name == "GameLayer" ? store().getInt(keys::lastQuestionNumber) : 0;
        moves_ = 0;
        if (name != "GameLayer" || !afterAQuestion) return;
        if (answered >= 100 && after100 == 0) after100 = gameHeap();
        if (answered >= wanted) atEnd = gameHeap();
    });
    run(screens::questionScreen());
    while (atEnd == 0) {
        play();
        wait(0.5);
        ASSERT_LT(++moves_, 600) << "the player got nowhere for 5 minutes, after " << answered
                                 << " questions";
    }
    std::cout << "soak: " << answered << " questions (";
    for (const auto& [n, count] : asked) std::cout << " game" << n << " " << count;
    std::cout << " ), " << Stamps::placedStamps().size() << " stamps; heap after 100 " << after100
              << " bytes, at the end " << atEnd << "\n";
    for (int n : built) EXPECT_GT(asked[n], 0) << "activity " << n << " was never answered";
    EXPECT_LE(static_cast<double>(atEnd), 1.05 * static_cast<double>(after100)) << "the memory grew";
#ifdef __SANITIZE_ADDRESS__
    EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0) << "a leak was reported";
#endif
}
