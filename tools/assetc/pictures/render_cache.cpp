// The cache keeps, per picture, "NAME.key" (hash of the source and of this program) beside
// "NAME.png" and "NAME.fill.png" (fast-compressed), so a rebuild after editing one drawing
// renders only that drawing. The renders at twice the size keep theirs in the subfolder "2x".
#include "tools/assetc/pictures/render_cache.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <map>
#include <thread>

#include "tools/assetc/common/content_hash.h"
#include "tools/assetc/pictures/files.h"
#include "tools/assetc/pictures/svg_render.h"

namespace pictures {

namespace {

// "abc2" before "abc10": numbers inside names compare by value, so sheets read in order.
bool naturalLess(const std::string& a, const std::string& b) {
    // Walks both names at once. Where both have a digit, the whole runs of digits are compared;
    // elsewhere single characters are.
    size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (std::isdigit(static_cast<unsigned char>(a[i])) &&
            std::isdigit(static_cast<unsigned char>(b[j]))) {
            size_t ie = i, je = j;
            while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
            while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
            const std::string na = a.substr(i, ie - i), nb = b.substr(j, je - j);
            // A longer run counts as the larger number, so digits are never converted and a long
            // run cannot overflow an integer: "9" has one digit and "12" two, so abc9 sorts before
            // abc12.
            if (na.size() != nb.size()) return na.size() < nb.size();
            if (na != nb) return na < nb;
            i = ie;
            j = je;
        } else {
            if (a[i] != b[j]) return a[i] < b[j];
            ++i;
            ++j;
        }
    }
    // One name has run out here, and the one with less left sorts first, so "abc" comes before
    // "abc1". Equal names give false, which std::sort requires of its comparison.
    return a.size() - i < b.size() - j;
}

}  // namespace

std::vector<Source> collectSources(const std::vector<fs::path>& dirs) {
    std::map<std::string, fs::path> byName;
    for (const auto& dir : dirs) {
        for (const auto& path : svgFilesIn(dir)) {
            const std::string name = path.stem().string();
            // emplace leaves an existing entry alone, so the first path found for a name stays,
            // and `it` points to that path for the log line.
            auto [it, added] = byName.emplace(name, path);
            if (!added) {
                std::fprintf(stderr, "pictures: %s is drawn in %s; ignoring %s\n", name.c_str(),
                             it->second.c_str(), path.c_str());
            }
        }
    }
    std::vector<Source> out;
    for (auto& [name, path] : byName) {
        out.push_back({name, path});
    }
    // The map gives the names in plain character order, with abc10 ahead of abc2, so they are
    // sorted again by number.
    std::sort(out.begin(), out.end(),
              [](const Source& a, const Source& b) { return naturalLess(a.name, b.name); });
    return out;
}

// Hashing the program too makes every stored render stale once the tool itself changes. The scale
// is not part of the key; renders of different scales are kept apart by cacheFolder alone.
std::string cacheKey(const std::string& svg) {
    return assetc::ContentHash().add(assetc::thisProgramHash()).add(svg).hex();
}

namespace {

// Takes the picture from the cache if its key still matches, and otherwise renders and stores it.
// A drawing that fails to render stores nothing, so it is tried and logged again on the next run.
std::optional<Picture> renderOne(const Source& source, const fs::path& cacheDir, int scale) {
    auto svg = readFile(source.path);
    if (!svg) {
        std::fprintf(stderr, "pictures: cannot read %s\n", source.path.c_str());
        return std::nullopt;
    }
    const std::string key = cacheKey(*svg);
    const fs::path keyFile = cacheDir / (source.name + ".key");
    const fs::path pictureFile = cacheDir / (source.name + ".png");
    const fs::path fillFile = cacheDir / (source.name + ".fill.png");

    // The key file names whether a fill exists: "<hash> fill" or "<hash> plain".
    if (auto stored = readFile(keyFile); stored && stored->rfind(key, 0) == 0) {
        // The prefix test above matches the hash alone, because the word after it is known only
        // once the file is read.
        const bool hasFill = stored->find(" fill") != std::string::npos;
        auto picture = readPng(pictureFile);
        std::optional<Image> fill;
        if (hasFill) {
            fill = readPng(fillFile);
        }
        // A matching key is not enough: if a stored PNG cannot be read back, the drawing is
        // rendered again.
        if (picture && (!hasFill || fill)) {
            return Picture{source.name, std::move(*picture), std::move(fill)};
        }
    }

    auto rendered = renderSvg(*svg, source.path.string(), scale);
    if (!rendered) {
        return std::nullopt;
    }
    fs::create_directories(cacheDir);
    writePng(pictureFile, rendered->picture, 1);
    if (rendered->fill) {
        writePng(fillFile, *rendered->fill, 1);
    }
    // Written after the pictures, so a run stopped halfway does not leave a new key beside
    // unfinished files. writeImages compares this same text with its marker to decide whether to
    // encode again.
    writeFile(keyFile, key + (rendered->fill ? " fill" : " plain"));
    return Picture{source.name, std::move(rendered->picture), std::move(rendered->fill)};
}

}  // namespace

// The result keeps the order of `sources` whatever thread finishes first. Broken sources leave no
// gap, so it can be shorter than `sources` and must be matched by name, not by index.
std::vector<Picture> renderAll(const std::vector<Source>& sources, const fs::path& cacheDir, int threads,
                               int scale) {
    const fs::path folder = cacheFolder(cacheDir, scale);
    std::vector<std::optional<Picture>> results(sources.size());
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter hands each index to one thread, and that thread writes only its own
        // element of the presized vector, so no lock is needed.
        for (size_t i = next++; i < sources.size(); i = next++) {
            results[i] = renderOne(sources[i], folder, scale);
        }
    };
    std::vector<std::thread> pool;
    // Counting starts at 1 because the calling thread works as well; with `threads` at 1 no other
    // thread is started.
    for (int t = 1; t < threads; ++t) {
        pool.emplace_back(work);
    }
    work();
    // The threads use locals of this function by reference, so they must end before the results
    // are read.
    for (auto& t : pool) {
        t.join();
    }
    std::vector<Picture> out;
    for (auto& r : results) {
        if (r) {
            out.push_back(std::move(*r));
        }
    }
    return out;
}

fs::path cacheFolder(const fs::path& cacheDir, int scale) {
    return scale == 1 ? cacheDir : cacheDir / (std::to_string(scale) + "x");
}

int defaultThreads() {
    // The build machines may have two cores, and ninja runs other steps beside this one.
    const unsigned cores = std::thread::hardware_concurrency();
    // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here; eight
    // cores give 2.
    return static_cast<int>(std::clamp(cores, 1u, 2u));
}

}  // namespace pictures
