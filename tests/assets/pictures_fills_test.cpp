// Every outline picture and its "f-" fill: same size, pure white, and the fill covers exactly the
// inside of the outline — nothing painted outside the lines, no inner area half painted.
// Holes (the middle of "A", "O", "8") are inner areas the fill leaves out completely.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/pictures_support.h"

namespace pictures_check {
namespace {

constexpr int kSolid = 128;     // alpha from which a pixel counts as drawn
constexpr int kSmallArea = 30;  // areas this small are slivers between lines, not places to paint

// Problems of one outline/fill pair, in words; empty when the pair is right.
std::vector<std::string> fillProblems(const Png& outline, const Png& fill) {
    std::vector<std::string> problems;
    if (outline.w != fill.w || outline.h != fill.h) {
        problems.push_back("outline and fill differ in size");
        return problems;
    }
    const int w = outline.w, h = outline.h;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const unsigned char* p = fill.at(x, y);
            if (p[3] != 0 && (p[0] != 255 || p[1] != 255 || p[2] != 255)) {
                problems.push_back("fill is not white at " + std::to_string(x) + "," + std::to_string(y));
                return problems;
            }
        }
    }

    // Areas: connected pixels the outline leaves open; area 0 is everything reachable from the border.
    std::vector<int> area(static_cast<size_t>(w) * h, -1);
    std::vector<int> stack;
    int areas = 0;
    bool outsideSeen = false;
    auto open = [&](int i) { return outline.rgba[static_cast<size_t>(i) * 4 + 3] < kSolid; };
    auto flood = [&](int start, int id) {
        std::vector<int> members;
        area[start] = id;
        stack.push_back(start);
        while (!stack.empty()) {
            const int i = stack.back();
            stack.pop_back();
            members.push_back(i);
            const int x = i % w, y = i / w;
            const int next[4] = {x > 0 ? i - 1 : -1, x + 1 < w ? i + 1 : -1, y > 0 ? i - w : -1,
                                 y + 1 < h ? i + w : -1};
            for (int n : next) {
                if (n >= 0 && area[n] < 0 && open(n)) {
                    area[n] = id;
                    stack.push_back(n);
                }
            }
        }
        return members;
    };
    auto painted = [&](int i) { return fill.rgba[static_cast<size_t>(i) * 4 + 3] >= kSolid; };

    int leaks = 0;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const int i = y * w + x;
            if ((x == 0 || y == 0 || x == w - 1 || y == h - 1) && area[i] < 0 && open(i)) {
                for (int m : flood(i, 0)) {
                    leaks += painted(m);
                }
                outsideSeen = true;
            }
        }
    }
    if (!outsideSeen) {
        problems.push_back("the outline fills its whole border: no outside to tell the inside from");
    }
    if (leaks > 0) {
        problems.push_back(std::to_string(leaks) + " fill pixels lie outside the outline");
    }

    int paintedAreas = 0;
    for (int i = 0; i < w * h; ++i) {
        if (area[i] >= 0 || !open(i)) {
            continue;
        }
        const auto members = flood(i, ++areas);
        int covered = 0;
        for (int m : members) {
            covered += painted(m);
        }
        const int size = static_cast<int>(members.size());
        if (covered * 100 >= size * 97) {
            ++paintedAreas;
        } else if (covered * 100 > size * 3 && size >= kSmallArea) {
            problems.push_back("an inner area of " + std::to_string(size) + " pixels is only " +
                               std::to_string(covered * 100 / size) + "% covered by the fill");
        }
    }
    if (paintedAreas == 0) {
        problems.push_back("the fill covers no inner area of the outline");
    }
    return problems;
}

// Small pictures drawn here to show the check tells a good fill from a leaking or short one.
Png canvas(int w, int h) {
    Png p;
    p.w = w;
    p.h = h;
    p.rgba.assign(static_cast<size_t>(w) * h * 4, 0);
    return p;
}

void box(Png& p, int x0, int y0, int x1, int y1, bool filled, unsigned char shade = 40) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            const bool edge = x < x0 + 2 || y < y0 + 2 || x >= x1 - 2 || y >= y1 - 2;
            if (filled || edge) {
                unsigned char* q = &p.rgba[(static_cast<size_t>(y) * p.w + x) * 4];
                q[0] = q[1] = q[2] = shade;
                q[3] = 255;
            }
        }
    }
}

void clear(Png& p, int x0, int y0, int x1, int y1) {
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            p.rgba[(static_cast<size_t>(y) * p.w + x) * 4 + 3] = 0;
        }
    }
}

TEST(PictureFills, TheCheckTellsRightFillsFromWrongOnes) {
    // A square ring around a square hole, like a thick "O".
    Png outline = canvas(40, 40);
    box(outline, 5, 5, 35, 35, false);
    box(outline, 15, 15, 25, 25, false);

    Png right = canvas(40, 40);
    box(right, 6, 6, 34, 34, true, 255);
    clear(right, 16, 16, 24, 24);
    EXPECT_TRUE(fillProblems(outline, right).empty());

    Png leaking = right;
    box(leaking, 0, 0, 40, 4, true, 255);
    EXPECT_FALSE(fillProblems(outline, leaking).empty());

    Png halfPainted = canvas(40, 40);
    box(halfPainted, 6, 6, 20, 34, true, 255);
    EXPECT_FALSE(fillProblems(outline, halfPainted).empty());

    Png grey = right;
    grey.rgba[(10 * 40 + 10) * 4] = 200;
    EXPECT_FALSE(fillProblems(outline, grey).empty());

    EXPECT_FALSE(fillProblems(outline, canvas(40, 40)).empty());
    EXPECT_FALSE(fillProblems(outline, canvas(41, 40)).empty());
}

TEST(PictureFills, EveryFillLiesExactlyInsideItsOutline) {
    int pairs = 0;
    for (const char* name : kAtlases) {
        const Atlas* atlas = loadAtlas(name);
        ASSERT_NE(atlas, nullptr) << name;
        for (const auto& [frame, fillFrame] : atlas->frames) {
            if (frame.rfind("f-", 0) != 0) {
                continue;
            }
            SCOPED_TRACE(frame);
            auto outline = atlas->frames.find(frame.substr(2));
            ASSERT_NE(outline, atlas->frames.end()) << "a fill without its outline in " << name;
            EXPECT_EQ(fillFrame.page, outline->second.page) << "a screen showing one holds both";
            EXPECT_EQ(fillFrame.ow, outline->second.ow);
            EXPECT_EQ(fillFrame.oh, outline->second.oh);
            const auto problems =
                fillProblems(frameImage(*atlas, outline->second), frameImage(*atlas, fillFrame));
            for (const auto& p : problems) {
                ADD_FAILURE() << p;
            }
            ++pairs;
        }
    }
    EXPECT_GT(pairs, 0);
}

}  // namespace
}  // namespace pictures_check
