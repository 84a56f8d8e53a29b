// Every picture the game names is produced: atlas frames in the atlas the game looks in, loose
// image files, and the particle effects with their textures; each atlas page holds its frames.
#include <gtest/gtest.h>
#include <plist/plist.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <set>

#include "assets/pictures_support.h"

namespace pictures_check {
namespace {

// Compares the name lists with the pictures and particle files that were produced. The frame test
// routes each listed name through atlasOf, loads that atlas and sorts failures into missing or
// misplaced, which joined then turns into one message. The other tests decode the loose images,
// check the geometry of each atlas page, and parse every particle plist together with the texture
// it names.
std::string joined(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) {
        out += " " + n;
    }
    return out;
}

// The parents' settings screen reads these from "Settings.plist", the stamp board its stamps
// from "stamps.plist"; every other frame lives in "Graphics.plist".
std::string atlasOf(const std::string& frame, const std::set<std::string>& stampFrames) {
    // Built once, on the first call, and shared by later calls; the loop adds act1.png up to
    // act18.png.
    static const std::set<std::string> settings = [] {
        std::set<std::string> s = {"bt_Music.png",     "bt_Music_Off.png", "bt_Facebook.png", "bt_Email.png",
                                   "bt_Quillmoss.png", "bt_Rating.png",    "act_off.png"};
        for (int n = 1; n <= 18; ++n) {
            s.insert("act" + std::to_string(n) + ".png");
        }
        return s;
    }();
    // Stamps are tested first, so a name that is also in the settings set still goes to "stamps".
    if (stampFrames.count(frame)) {
        return "stamps";
    }
    return settings.count(frame) ? "Settings" : "Graphics";
}

TEST(PictureNames, EveryAtlasFrameIsInTheAtlasTheGameLooksIn) {
    const auto frames = readNames("atlas-frames.txt");
    const auto stampList = readNames("atlas-frames-stamps.plist.txt");
    ASSERT_FALSE(frames.empty());
    // Counted on the list itself, before the set below folds duplicates together.
    ASSERT_EQ(stampList.size(), 21u);
    const std::set<std::string> stampFrames(stampList.begin(), stampList.end());

    std::vector<std::string> missing, misplaced;
    for (const auto& frame : frames) {
        const std::string wanted = atlasOf(frame, stampFrames);
        const Atlas* atlas = loadAtlas(wanted);
        ASSERT_NE(atlas, nullptr) << wanted << ".plist is missing or broken";
        if (atlas->frames.count(frame)) {
            continue;
        }
        (findFrame(frame) ? misplaced : missing).push_back(frame);
    }
    EXPECT_TRUE(missing.empty()) << "frames nobody draws:" << joined(missing);
    EXPECT_TRUE(misplaced.empty()) << "frames in the wrong atlas:" << joined(misplaced);
}

TEST(PictureNames, EveryImageFileIsAReadablePicture) {
    const auto images = readNames("image-files.txt");
    ASSERT_FALSE(images.empty());
    std::vector<std::string> missing;
    for (const auto& name : images) {
        auto png = loadPng(assetsDir() + "/images/" + name);
        // The null test comes first because png is dereferenced for its size right after it.
        if (!png || png->w == 0 || png->h == 0) {
            missing.push_back(name);
        }
    }
    EXPECT_TRUE(missing.empty()) << "image files missing or unreadable:" << joined(missing);
}

TEST(PictureNames, EachAtlasPageHoldsItsFramesWithoutOverlap) {
    for (const char* name : kAtlases) {
        SCOPED_TRACE(name);
        const Atlas* atlas = loadAtlas(name);
        ASSERT_NE(atlas, nullptr);
        EXPECT_EQ(atlas->texture, std::string(name) + ".png");
        for (const auto& [file, page] : atlas->pages) {
            // rfind with position 0 is a prefix test: for "Settings" a page is either Settings.png
            // or a file starting with "Settings-".
            EXPECT_TRUE(file == atlas->texture || file.rfind(std::string(name) + "-", 0) == 0) << file;
            EXPECT_LE(std::max(page.w, page.h), 4096) << file;
        }
        // Copied into a vector so that frames can be paired by index; the inner loop starts at i +
        // 1, which compares each pair once.
        std::vector<std::pair<std::string, Frame>> placed(atlas->frames.begin(), atlas->frames.end());
        for (size_t i = 0; i < placed.size(); ++i) {
            const auto& [frame, f] = placed[i];
            SCOPED_TRACE(frame);
            const Png& page = atlas->pages.at(f.page);
            // Right and bottom edges are exclusive: on a page 100 wide, x = 90 with w = 10 gives
            // 100 and still fits.
            ASSERT_TRUE(f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0 && f.x + f.w <= page.w &&
                        f.y + f.h <= page.h)
                << "rectangle outside the page";
            // The stored rectangle, placed at offset (ox, oy), must lie within the full ow by oh
            // picture.
            ASSERT_TRUE(f.ox >= 0 && f.oy >= 0 && f.ox + f.w <= f.ow && f.oy + f.h <= f.oh)
                << "trimmed part outside the picture";
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const Frame& g = placed[j].second;
                // One true condition is enough to separate two frames. Touching edges count as
                // apart: x = 0 with w = 10 ends at 10, so a neighbour at x = 10 passes.
                const bool apart = f.page != g.page || f.x + f.w <= g.x || g.x + g.w <= f.x ||
                                   f.y + f.h <= g.y || g.y + g.h <= f.y;
                EXPECT_TRUE(apart) << "overlaps " << placed[j].first;
            }
        }
    }
}

TEST(PictureNames, ParticleEffectsHaveTheirSettingsAndTexture) {
    const auto effects = readNames("particle-files.txt");
    ASSERT_EQ(effects.size(), 2u);
    // Each of these must be stored as a real node; an integer node under the same key fails the
    // check.
    const char* reals[] = {"duration", "emissionRate", "life",     "lifeVar",  "angle",     "angleVar",
                           "speed",    "speedVar",     "gravityX", "gravityY", "startSize", "startSizeVar",
                           "endSize",  "endSizeVar",   "posVarX",  "posVarY"};
    const char* colours[] = {"startColor", "startColorVar", "endColor", "endColorVar"};
    for (const auto& effect : effects) {
        SCOPED_TRACE(effect);
        const std::string dir = assetsDir() + "/particles/";
        auto xml = readText(dir + effect);
        ASSERT_TRUE(xml) << "missing";
        // libplist's C interface: the C++ wrapper leaks the children of arrays it reads.
        plist_t root = nullptr;
        plist_from_xml(xml->data(), static_cast<uint32_t>(xml->size()), &root);
        // Takes ownership before the first assertion that uses root, since a failing ASSERT
        // returns from the test and the tree must still be freed. Nodes fetched from the tree
        // belong to it and are not freed separately.
        std::unique_ptr<void, void (*)(plist_t)> owner(root, plist_free);
        ASSERT_TRUE(root && plist_get_node_type(root) == PLIST_DICT);
        // Gives null both for an absent key and for a node of another type, so callers need a
        // single check.
        auto find = [&](const char* key, plist_type type) {
            plist_t node = plist_dict_get_item(root, key);
            return node && plist_get_node_type(node) == type ? node : nullptr;
        };
        plist_t texture = find("texture", PLIST_STRING);
        ASSERT_NE(texture, nullptr);
        char* textureName = nullptr;
        // libplist hands back an allocated copy, which is why the text goes into a std::string
        // before being freed.
        plist_get_string_val(texture, &textureName);
        const std::string textureFile = textureName ? textureName : "";
        std::free(textureName);
        auto png = loadPng(dir + textureFile);
        ASSERT_TRUE(png) << textureFile << " is not a readable picture";
        plist_t most = find("maxParticles", PLIST_UINT);
        ASSERT_NE(most, nullptr);
        uint64_t maxParticles = 0;
        plist_get_uint_val(most, &maxParticles);
        EXPECT_GT(maxParticles, 0u);
        for (const char* key : reals) {
            EXPECT_NE(find(key, PLIST_REAL), nullptr) << key;
        }
        for (const char* key : colours) {
            plist_t colour = find(key, PLIST_ARRAY);
            // Asserted rather than expected, because the array size is read from this node next.
            ASSERT_NE(colour, nullptr) << key;
            EXPECT_EQ(plist_array_get_size(colour), 4u) << key;
        }
        EXPECT_NE(find("additive", PLIST_BOOLEAN), nullptr);
        // Both effects are bursts that end, so they can remove themselves when finished.
        plist_t duration = find("duration", PLIST_REAL);
        // The loop over reals only records a missing duration and carries on, so the node is
        // checked again before its value is read.
        ASSERT_NE(duration, nullptr);
        double seconds = 0;
        plist_get_real_val(duration, &seconds);
        EXPECT_GT(seconds, 0.0);
    }
}

}  // namespace
}  // namespace pictures_check
