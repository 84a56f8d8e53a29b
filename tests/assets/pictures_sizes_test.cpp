// The generated pictures fit where the game puts them: painted items never overlap their
// neighbours, the line spans a drag, the crayons show their tips, the magic stamp is big enough
// for a finger, and pictures that replace each other on one sprite share one size.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/pictures_support.h"

namespace pictures_check {
namespace {

struct Point {
    double x, y;
};

// Painted extent of a frame around its centre, in game units (y up).
struct Extent {
    double left = 0, right = 0, bottom = 0, top = 0;
};

Extent paintedExtent(const Frame& f, double scale) {
    return {(f.ox - f.ow / 2.0) * scale, (f.ox + f.w - f.ow / 2.0) * scale, (f.oh / 2.0 - f.oy - f.h) * scale,
            (f.oh / 2.0 - f.oy) * scale};
}

// The extent every member of a family may take, since any member can stand in any slot.
Extent familyExtent(const std::vector<std::string>& names, double scale) {
    Extent all;
    for (const auto& name : names) {
        auto frame = findFrame(name);
        EXPECT_TRUE(frame) << name << " is missing";
        if (!frame) {
            continue;
        }
        const Extent e = paintedExtent(frame->second, scale);
        all = {std::min(all.left, e.left), std::max(all.right, e.right), std::min(all.bottom, e.bottom),
               std::max(all.top, e.top)};
    }
    return all;
}

std::vector<std::string> family(const std::string& prefix, int first, int last) {
    std::vector<std::string> names;
    for (int n = first; n <= last; ++n) {
        names.push_back(prefix + std::to_string(n) + ".png");
    }
    return names;
}

struct Layout {
    const char* where;
    std::vector<std::string> names;
    double scale;
    std::vector<Point> slots;
};

TEST(PictureSizes, ItemsStandingSideBySideNeverOverlap) {
    const auto letters = family("abc", 1, 26);
    const auto digits = family("", 0, 9);
    const auto shapes = family("sh", 1, 11);
    const std::vector<std::string> robots = {"r1a.png", "r1b.png", "r1c.png", "r2a.png", "r2b.png",
                                             "r2c.png", "r3a.png", "r3b.png", "r3c.png"};
    const Layout layouts[] = {
        {"letters to paint", letters, 1.0, {{242, 442}, {432, 312}, {620, 442}, {804, 312}}},
        {"numbers to paint", digits, 1.0, {{262, 442}, {436, 312}, {610, 442}, {784, 312}}},
        {"how many", digits, 1.0, {{270, 288}, {512, 288}, {754, 288}}},
        {"shapes to paint", shapes, 1.0, {{262, 442}, {422, 298}, {582, 442}, {742, 298}}},
        {"shape that comes next", shapes, 0.4, {{280, 480}, {368, 480}, {464, 480}, {560, 480}, {656, 480}}},
        {"colour pattern", shapes, 0.5, {{332, 480}, {452, 480}, {572, 480}, {692, 480}}},
        {"robots by height", robots, 0.95, {{294, 370}, {512, 370}, {730, 370}}},
        {"faces by mood",
         family("face", 1, 6),
         1.0,
         {{252, 266}, {252, 436}, {512, 266}, {512, 436}, {772, 266}, {772, 436}}},
        {"the odd object among balloons",
         family("obj", 1, 6),
         0.8,
         {{262, 424}, {422, 280}, {582, 424}, {742, 280}}},
    };
    for (const auto& layout : layouts) {
        SCOPED_TRACE(layout.where);
        const Extent e = familyExtent(layout.names, layout.scale);
        for (size_t i = 0; i < layout.slots.size(); ++i) {
            for (size_t j = i + 1; j < layout.slots.size(); ++j) {
                const Point a = layout.slots[i], b = layout.slots[j];
                const bool apartX = a.x + e.right <= b.x + e.left || b.x + e.right <= a.x + e.left;
                const bool apartY = a.y + e.top <= b.y + e.bottom || b.y + e.top <= a.y + e.bottom;
                EXPECT_TRUE(apartX || apartY) << "slots " << i << " and " << j << " overlap";
            }
        }
    }
}

TEST(PictureSizes, CapitalAndSmallLetterRowsAreTappedApart) {
    // Connecting letters: capitals at y 450 and small letters at y 250, both at scale 0.8; a
    // finger hits a letter within its picture's box grown by 12 on every side.
    const auto capital = findFrame("abc1.png");
    const auto small = findFrame("labc1.png");
    ASSERT_TRUE(capital && small);
    const double capitalBottom = 450 - capital->second.oh * 0.8 / 2 - 12;
    const double smallTop = 250 + small->second.oh * 0.8 / 2 + 12;
    EXPECT_LE(smallTop, capitalBottom);
    for (const auto& name : family("labc", 1, 26)) {
        auto f = findFrame(name);
        ASSERT_TRUE(f) << name;
        EXPECT_EQ(f->second.oh, small->second.oh) << name << ": small letters share one size";
    }
}

TEST(PictureSizes, BackgroundsCoverEveryWindowShapeAtScale115) {
    // The design area is fitted into the window; what the window shows beyond it, left and right
    // or above and below, must still be background. The pictures are centred and drawn at 1.15.
    const std::pair<double, double> windows[] = {{1280, 720}, {1920, 1080}, {800, 480},
                                                 {1024, 768}, {2048, 1536}, {2048, 1280}};
    for (const char* name : {"bg.png", "board.png"}) {
        SCOPED_TRACE(name);
        auto png = loadPng(assetsDir() + "/images/" + name);
        ASSERT_TRUE(png);
        for (const auto& [w, h] : windows) {
            const double s = std::min(w / 1024, h / 640);
            const double shownW = w / s, shownH = h / s;
            ASSERT_GE(png->w * 1.15, shownW) << "window " << w << " x " << h;
            ASSERT_GE(png->h * 1.15, shownH) << "window " << w << " x " << h;
            // The corners of what is shown, back in picture pixels, are painted.
            const int x0 = static_cast<int>((png->w - shownW / 1.15) / 2);
            const int y0 = static_cast<int>((png->h - shownH / 1.15) / 2);
            for (int x : {x0, png->w - 1 - x0}) {
                for (int y : {y0, png->h - 1 - y0}) {
                    EXPECT_EQ(png->alpha(x, y), 255)
                        << "window " << w << " x " << h << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST(PictureSizes, TheLineIsDrawnFromItsLeftEndAcrossItsWholeLength) {
    auto line = findFrame("line.png");
    ASSERT_TRUE(line);
    EXPECT_EQ(line->second.ow, 776);
    EXPECT_EQ(line->second.ox, 0) << "the line must start at its left end";
    EXPECT_EQ(line->second.ox + line->second.w, 776) << "the line must reach its right end";
    EXPECT_LE(line->second.oh, 30) << "a line, not a bar";
}

TEST(PictureSizes, CrayonsShowTheirTipsAndStandApart) {
    for (const auto& name : family("cp_", 1, 4)) {
        SCOPED_TRACE(name);
        auto crayon = findFrame(name);
        ASSERT_TRUE(crayon);
        const Extent e = paintedExtent(crayon->second, 1.0);
        EXPECT_LE(e.right - e.left, 88) << "crayons stand 88 apart";
        // Resting at y -8 the bottom of the screen cuts it; the tip and some body must show.
        EXPECT_GE(-8 + e.top, 70);
        EXPECT_LT(-8 + e.bottom, 0) << "a resting crayon reaches below the screen edge";
        // Raised to 62 it must still reach the screen edge, so it does not float.
        EXPECT_LE(62 + e.bottom, 0);
    }
}

TEST(PictureSizes, TheMagicStampFitsAFingerAndItsCorner) {
    for (const char* name : {"stamp_1.png", "stamp_2.png"}) {
        SCOPED_TRACE(name);
        auto stamp = findFrame(name);
        ASSERT_TRUE(stamp);
        EXPECT_EQ(stamp->first, loadAtlas("stamps"));
        const Extent e = paintedExtent(stamp->second, 1.0);
        EXPECT_GE(e.right - e.left, 120);
        EXPECT_GE(e.top - e.bottom, 120);
        // It waits at (148, 164) and pulses to scale 1.2 without leaving the screen.
        EXPECT_GE(148 + 1.2 * e.left, 0);
        EXPECT_GE(164 + 1.2 * e.bottom, 0);
    }
    auto waiting = findFrame("stamp_1.png");
    auto printing = findFrame("stamp_2.png");
    ASSERT_TRUE(waiting && printing);
    EXPECT_EQ(waiting->second.ow, printing->second.ow);
    EXPECT_EQ(waiting->second.oh, printing->second.oh);
}

struct SizedSet {
    const char* what;
    std::vector<std::string> files;   // loose images
    std::vector<std::string> frames;  // atlas frames
    int maxW, maxH;                   // room the screen gives each of them
};

TEST(PictureSizes, PicturesThatShareASpriteShareOneSize) {
    std::vector<std::string> flags, pressed, menuFlags, settingsFlags, looseIcons;
    for (int n = 1; n <= 12; ++n) {
        const std::string s = std::to_string(n);
        flags.push_back("flag-" + s + ".png");
        flags.push_back("flag-" + s + "_p.png");
        menuFlags.push_back("l_bt_flag" + s + ".png");
        settingsFlags.push_back("bt_flag" + s + ".png");
    }
    for (int n = 1; n <= 18; ++n) {
        looseIcons.push_back("l_act" + std::to_string(n) + ".png");
    }
    auto icons = family("act", 1, 18);
    icons.push_back("act_off.png");
    const SizedSet sets[] = {
        // The language grid stands 320 x 140 apart and swaps "_p" pictures into the same sprites.
        {"language choice flags", flags, {}, 300, 130},
        // The main menu column: 240 wide like its other buttons, 84 apart.
        {"main menu language button", menuFlags, {}, 240, 84},
        {"parents' language button", settingsFlags, {}, 180, 95},
        // The off cover lies exactly over its switch; switches stand about 156 apart.
        {"activity switches", looseIcons, icons, 150, 150},
    };
    for (const auto& set : sets) {
        SCOPED_TRACE(set.what);
        std::vector<std::pair<int, int>> sizes;
        for (const auto& file : set.files) {
            auto png = loadPng(assetsDir() + "/images/" + file);
            ASSERT_TRUE(png) << file;
            sizes.emplace_back(png->w, png->h);
        }
        for (const auto& name : set.frames) {
            auto frame = findFrame(name);
            ASSERT_TRUE(frame) << name;
            sizes.emplace_back(frame->second.ow, frame->second.oh);
        }
        ASSERT_FALSE(sizes.empty());
        for (const auto& s : sizes) {
            EXPECT_EQ(s, sizes.front());
        }
        EXPECT_LE(sizes.front().first, set.maxW);
        EXPECT_LE(sizes.front().second, set.maxH);
    }
}

}  // namespace
}  // namespace pictures_check
