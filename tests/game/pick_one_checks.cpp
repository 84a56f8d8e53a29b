/*
 * Compares an activity's items with a test's expectations by slot, so the order of the expected
 * list matters. Failures are reported through gtest from inside these helpers, and a fatal one
 * ends only the helper, not the test that called it.
 */
#include "pick_one_checks.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/frame/item_choice.h"

void expectItems(const PickOneActivity& activity, const std::vector<ExpectedItem>& expected) {
    // Equal sizes make indexing both lists below in range.
    ASSERT_EQ(activity.items().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE("slot " + std::to_string(i));
        const ItemChoice& item = *activity.items()[i];
        const ExpectedItem& e = expected[i];
        EXPECT_EQ(item.position(), e.point);
        EXPECT_EQ(item.normalImage()->frameName(), e.frame);
        EXPECT_EQ(item.scale(), e.scale);
        EXPECT_EQ(item.correct, e.correct);
        EXPECT_EQ(item.soundName, e.sound);
        // A missing fill ends the check here, leaving later slots unexamined.
        ASSERT_NE(item.fill(), nullptr);
        EXPECT_EQ(item.fill()->frameName(), "f-" + e.frame);
        EXPECT_EQ(item.fill()->position(), e.point);
        EXPECT_EQ(item.fill()->scale(), e.scale);
        EXPECT_FALSE(item.fill()->isVisible());
    }
}

std::vector<std::string> itemFrames(const PickOneActivity& activity) {
    std::vector<std::string> out;
    for (const ItemChoice* item : activity.items()) out.push_back(item->normalImage()->frameName());
    return out;
}

int rightItem(const PickOneActivity& activity) {
    // Holds the last match, so it is returned only when the count is exactly one; none or two give
    // -1.
    int right = -1;
    int n = 0;
    for (std::size_t i = 0; i < activity.items().size(); ++i) {
        if (activity.items()[i]->correct) {
            right = static_cast<int>(i);
            ++n;
        }
    }
    EXPECT_EQ(n, 1) << "right items";
    return n == 1 ? right : -1;
}

// Works on its own copy and drops every "page.mp3", keeping the order of the rest.
std::vector<std::string> withoutPageTurn(std::vector<std::string> effects) {
    std::erase(effects, "page.mp3");
    return effects;
}
