// Every picture the game names is produced: atlas frames in the atlas the game looks in, loose
// image files, and the particle effects with their textures; each atlas page holds its frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "assets/pictures_support.h"

namespace pictures_check {
namespace {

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
    static const std::set<std::string> settings = [] {
        std::set<std::string> s = {"bt_Music.png",     "bt_Music_Off.png", "bt_Facebook.png", "bt_Email.png",
                                   "bt_Quillmoss.png", "bt_Rating.png",    "act_off.png"};
        for (int n = 1; n <= 18; ++n) {
            s.insert("act" + std::to_string(n) + ".png");
        }
        return s;
    }();
    if (stampFrames.count(frame)) {
        return "stamps";
    }
    return settings.count(frame) ? "Settings" : "Graphics";
}

TEST(PictureNames, EveryAtlasFrameIsInTheAtlasTheGameLooksIn) {
    const auto frames = readNames("atlas-frames.txt");
    const auto stampList = readNames("atlas-frames-stamps.plist.txt");
    ASSERT_FALSE(frames.empty());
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
        EXPECT_LE(std::max(atlas->page.w, atlas->page.h), 4096);
        std::vector<std::pair<std::string, Frame>> placed(atlas->frames.begin(), atlas->frames.end());
        for (size_t i = 0; i < placed.size(); ++i) {
            const auto& [frame, f] = placed[i];
            SCOPED_TRACE(frame);
            ASSERT_TRUE(f.x >= 0 && f.y >= 0 && f.w > 0 && f.h > 0 && f.x + f.w <= atlas->page.w &&
                        f.y + f.h <= atlas->page.h)
                << "rectangle outside the page";
            ASSERT_TRUE(f.ox >= 0 && f.oy >= 0 && f.ox + f.w <= f.ow && f.oy + f.h <= f.oh)
                << "trimmed part outside the picture";
            for (size_t j = i + 1; j < placed.size(); ++j) {
                const Frame& g = placed[j].second;
                const bool apart =
                    f.x + f.w <= g.x || g.x + g.w <= f.x || f.y + f.h <= g.y || g.y + g.h <= f.y;
                EXPECT_TRUE(apart) << "overlaps " << placed[j].first;
            }
        }
    }
}

TEST(PictureNames, ParticleEffectsHaveTheirSettingsAndTexture) {
    const auto effects = readNames("particle-files.txt");
    ASSERT_EQ(effects.size(), 2u);
    const char* reals[] = {"duration", "emissionRate", "life",     "lifeVar",  "angle",     "angleVar",
                           "speed",    "speedVar",     "gravityX", "gravityY", "startSize", "startSizeVar",
                           "endSize",  "endSizeVar",   "posVarX",  "posVarY"};
    const char* colours[] = {"startColor", "startColorVar", "endColor", "endColorVar"};
    for (const auto& effect : effects) {
        SCOPED_TRACE(effect);
        const std::string dir = assetsDir() + "/particles/";
        auto xml = readText(dir + effect);
        ASSERT_TRUE(xml) << "missing";
        std::unique_ptr<PList::Structure> root(PList::Structure::FromXml(*xml));
        auto* dict = dynamic_cast<PList::Dictionary*>(root.get());
        ASSERT_NE(dict, nullptr);
        auto find = [&](const char* key) {
            auto it = dict->Find(key);
            return it == dict->End() ? nullptr : it->second;
        };
        auto* texture = dynamic_cast<PList::String*>(find("texture"));
        ASSERT_NE(texture, nullptr);
        auto png = loadPng(dir + texture->GetValue());
        ASSERT_TRUE(png) << texture->GetValue() << " is not a readable picture";
        auto* most = dynamic_cast<PList::Integer*>(find("maxParticles"));
        ASSERT_NE(most, nullptr);
        EXPECT_GT(most->GetValue(), 0u);
        for (const char* key : reals) {
            EXPECT_NE(dynamic_cast<PList::Real*>(find(key)), nullptr) << key;
        }
        for (const char* key : colours) {
            auto* colour = dynamic_cast<PList::Array*>(find(key));
            ASSERT_NE(colour, nullptr) << key;
            EXPECT_EQ(colour->GetSize(), 4u) << key;
        }
        EXPECT_NE(dynamic_cast<PList::Boolean*>(find("additive")), nullptr);
        // Both effects are bursts that end, so they can remove themselves when finished.
        auto* duration = dynamic_cast<PList::Real*>(find("duration"));
        ASSERT_NE(duration, nullptr);
        EXPECT_GT(duration->GetValue(), 0.0);
    }
}

}  // namespace
}  // namespace pictures_check
