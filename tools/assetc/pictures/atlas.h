// The atlas step: every picture of an atlas's source folders becomes a frame (and its "f-" frame)
// of a packed page, described by a property list. A pages table may put pictures shown together
// on pages of their own, so that a screen holds only the pages it shows.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tools/assetc/pictures/render_cache.h"

namespace pictures {

struct Frame {
    std::string name;     // "abc1.png", "f-abc1.png"
    std::string picture;  // "abc1": an outline and its fill share it, and so their page
    const Image* image;
    Rect trim;  // the part of the image packed on the page
};

// Frames of the pictures in name order, each picture followed by its fill frame, each trimmed to
// its painted pixels.
std::vector<Frame> framesOf(const std::vector<Picture>& pictures);
// The same frames from the renders at `scale` times the size, each trimmed to `scale` times its
// trim in `plain`, so a sprite of either set covers the same part of the screen. A frame `plain`
// lacks is left out.
std::vector<Frame> scaledFrames(const std::vector<Picture>& scaled, const std::vector<Frame>& plain,
                                int scale);

// A page besides the atlas's own: its name ("letters" gives "Graphics-letters.png") and the
// pictures on it, as shell patterns of picture names ("abc*").
struct PageRule {
    std::string page;
    std::vector<std::string> patterns;
};

// The pages table: a page per line, its name and then its patterns, "#" starting a comment. A
// broken line is logged and left out, its pictures staying on the atlas's own page.
std::vector<PageRule> readPageRules(const std::string& text, const std::string& file);

// Writes <outDir>/<atlas>.plist, <outDir>/<atlas>.png with the pictures no rule names, and
// <outDir>/<atlas>-<page>.png for each rule's pictures; a page of an earlier run no rule makes
// now is removed. A picture goes on the first rule that matches it. False (after a log line) if
// the frames of a page do not fit it, or the atlas's own page would be empty.
bool writeAtlas(const std::string& atlas, const std::vector<Frame>& frames,
                const std::vector<PageRule>& rules, const std::filesystem::path& outDir);

}  // namespace pictures
