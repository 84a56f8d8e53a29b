// Frame comparison: a longest common subsequence of the two call lists (Myers' diff after the
// common start and end are set aside), then the unmatched calls' rectangles merged into a few.
// An unmatched picture that pairs with one that only lies elsewhere is tested in small tiles of
// the window instead: a tile is left alone where, under both placements, every texel it may sample
// is of one and the same colour (or nothing is drawn there, which shows like transparent texels).
#include "engine/gfx/damage.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "engine/gfx/uniform_blocks.h"

namespace engine {

namespace {

// Beyond this many inserted and removed calls the frames count as unrelated (a new screen).
constexpr int kMaxEdits = 256;
// More rectangles than this are painted as their common bounding box.
constexpr std::size_t kMaxRects = 12;
// Pictures that only moved are tested in window tiles of this many pixels a side, again in tiles
// twice as large while that gives more rectangles than the renderer paints well, up to kMaxTile.
constexpr int kTile = 4;
constexpr int kMaxTile = 32;

// Marks the calls of a[lo..) and b[lo..) (up to the given ends) that belong to a longest common
// subsequence. False when the frames differ in more than kMaxEdits calls.
bool matchMiddle(const std::vector<CallKey>& a, const std::vector<CallKey>& b, int lo, int endA, int endB,
                 std::vector<bool>& keptA, std::vector<bool>& keptB) {
    const int n = endA - lo, m = endB - lo;
    const int cap = std::min(n + m, kMaxEdits);
    const int offset = cap + 1;
    std::vector<int> v(2 * cap + 3, 0);
    std::vector<std::vector<int>> trace;
    auto same = [&](int x, int y) { return a[lo + x] == b[lo + y]; };
    for (int d = 0; d <= cap; ++d) {
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                   : v[offset + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y)) ++x, ++y;
            v[offset + k] = x;
            if (x < n || y < m) continue;
            // Walk back through the edits, marking the diagonal runs between them as kept.
            for (int back = d; back >= 0; --back) {
                const std::vector<int>& w = trace[back];
                const int kk = x - y;
                const int prevK = (kk == -back || (kk != back && w[offset + kk - 1] < w[offset + kk + 1]))
                                      ? kk + 1
                                      : kk - 1;
                const int prevX = w[offset + prevK], prevY = prevX - prevK;
                while (x > prevX && y > prevY) {
                    --x, --y;
                    keptA[lo + x] = keptB[lo + y] = true;
                }
                x = prevX;
                y = prevY;
            }
            return true;
        }
    }
    return false;
}

// Rectangles that touch or overlap become their bounding box until none do.
std::vector<PixelRect> merged(std::vector<PixelRect> rects) {
    bool changed = true;
    while (changed) {
        changed = false;
        for (std::size_t i = 0; i < rects.size() && !changed; ++i)
            for (std::size_t j = i + 1; j < rects.size() && !changed; ++j) {
                const PixelRect grown{rects[i].x - 1, rects[i].y - 1, rects[i].w + 2, rects[i].h + 2};
                if (!grown.overlaps(rects[j])) continue;
                rects[i] = rects[i].unite(rects[j]);
                rects.erase(rects.begin() + long(j));
                changed = true;
            }
    }
    return rects;
}

// One row or column of window tiles as a placed picture meets it: not at all, in part or
// whole, and the texels its pixels may sample there.
struct Span {
    enum { Outside, Part, Whole } meets;
    int lo, hi;
};

// The spans of the tiles from `grid` (on the tiles' grid) in steps of `tile`, cut to [from, to),
// along one axis, for a picture placed over [atStart, atStart + atLength) showing
// [start, start + length) of its `size` texels.
void spansAlong(float start, float length, int atStart, int atLength, bool flip, int size, int grid, int from,
                int to, int tile, float slack, std::vector<Span>& out) {
    out.clear();
    const float scale = length / float(atLength);
    for (int t = grid; t < to; t += tile) {
        const int tileFirst = std::max(t, from), tileLast = std::min(t + tile, to) - 1;
        const int first = std::max(tileFirst, atStart), last = std::min(tileLast, atStart + atLength - 1);
        if (last < first) {
            out.push_back({Span::Outside, 0, 0});
            continue;
        }
        int a = first - atStart, b = last - atStart;
        if (flip) std::tie(a, b) = std::pair(atLength - 1 - b, atLength - 1 - a);
        const float t0 = start + (float(a) + 0.5f) * scale - 0.5f,
                    t1 = start + (float(b) + 0.5f) * scale - 0.5f;
        // Beyond the picture's edge a renderer samples the edge.
        const int lo = std::clamp(int(std::floor(t0 - slack)), 0, size - 1);
        const int hi = std::clamp(int(std::floor(t1 + slack)) + 1, 0, size - 1);
        const bool whole = first == tileFirst && last == tileLast;
        out.push_back({whole ? Span::Whole : Span::Part, lo, hi});
    }
}

// What a placed picture shows in the tile where its column and row spans meet: kClear if
// nothing, the colour of its texels if all it may sample there are of one colour, else kMixed.
std::uint8_t shownIn(const UniformBlocks& blocks, const Span& column, const Span& row) {
    if (column.meets == Span::Outside || row.meets == Span::Outside) return UniformBlocks::kClear;
    const std::uint8_t colour =
        blocks.colourOf({column.lo, row.lo, column.hi - column.lo + 1, row.hi - row.lo + 1});
    // Where the tile leaves the picture nothing is drawn: all of it is alike only if clear.
    const bool whole = column.meets == Span::Whole && row.meets == Span::Whole;
    return whole || colour == UniformBlocks::kClear ? colour : UniformBlocks::kMixed;
}

bool pairs(const Placement& a, const Placement& b) {
    return a.blocks && a.blocks == b.blocks && a.look == b.look;
}

// The tiles (of `tile` pixels, on a grid of the window) of where a picture was and is in which the
// two placements may show differently, as runs along rows of tiles. Blocks of kCoarse x kCoarse
// tiles are tested first, so a flat face or a clear margin costs one test per block.
constexpr int kCoarse = 4;
void whereMoved(const Placement& was, const Placement& is, int tile, float slack, float slackPerTexel,
                const PixelRect& window, std::vector<PixelRect>& out) {
    const PixelRect both = was.at.unite(is.at).intersect(window);
    if (both.empty()) return;
    const int big = tile * kCoarse;
    const int x0 = both.x / big * big, y0 = both.y / big * big;
    const int x1 = both.x + both.w, y1 = both.y + both.h;
    const UniformBlocks& blocks = *was.blocks;
    std::vector<Span> columns[2], rows[2], bigColumns[2], bigRows[2];
    for (int k = 0; k < 2; ++k) {
        const Placement& p = k == 0 ? was : is;
        const float slackX = slack + slackPerTexel * p.sw / float(p.at.w);
        const float slackY = slack + slackPerTexel * p.sh / float(p.at.h);
        spansAlong(p.sx, p.sw, p.at.x, p.at.w, p.flipX, blocks.width(), x0, both.x, x1, tile, slackX,
                   columns[k]);
        spansAlong(p.sy, p.sh, p.at.y, p.at.h, p.flipY, blocks.height(), y0, both.y, y1, tile, slackY,
                   rows[k]);
        spansAlong(p.sx, p.sw, p.at.x, p.at.w, p.flipX, blocks.width(), x0, both.x, x1, big, slackX,
                   bigColumns[k]);
        spansAlong(p.sy, p.sh, p.at.y, p.at.h, p.flipY, blocks.height(), y0, both.y, y1, big, slackY,
                   bigRows[k]);
    }
    auto alike = [&](const std::vector<Span>* cs, const std::vector<Span>* rs, std::size_t c, std::size_t r) {
        const std::uint8_t before = shownIn(blocks, cs[0][c], rs[0][r]);
        return before != UniformBlocks::kMixed && before == shownIn(blocks, cs[1][c], rs[1][r]);
    };
    std::vector<bool> bigAlike(bigColumns[0].size());
    for (std::size_t r = 0; r < rows[0].size(); ++r) {
        if (r % kCoarse == 0)
            for (std::size_t c = 0; c < bigAlike.size(); ++c)
                bigAlike[c] = alike(bigColumns, bigRows, c, r / kCoarse);
        const int y = y0 + int(r) * tile;
        int runStart = -1, runEnd = -1;
        auto close = [&] {
            if (runStart >= 0) out.push_back(PixelRect{runStart, y, runEnd - runStart, tile}.intersect(both));
            runStart = -1;
        };
        for (std::size_t c = 0; c < columns[0].size(); ++c) {
            if (bigAlike[c / kCoarse] || alike(columns, rows, c, r)) {
                close();
                continue;
            }
            const int x = x0 + int(c) * tile;
            if (runStart < 0) runStart = x;
            runEnd = x + tile;
        }
        close();
    }
}

// Appends the parts of `r` outside every rectangle of `others`.
void outside(const PixelRect& r, const std::vector<PixelRect>& others, std::vector<PixelRect>& out,
             std::size_t from = 0) {
    for (std::size_t i = from; i < others.size(); ++i) {
        const PixelRect o = r.intersect(others[i]);
        if (o.empty()) continue;
        const int right = r.x + r.w, bottom = r.y + r.h;
        for (const PixelRect& part :
             {PixelRect{r.x, r.y, r.w, o.y - r.y}, PixelRect{r.x, o.y + o.h, r.w, bottom - o.y - o.h},
              PixelRect{r.x, o.y, o.x - r.x, o.h}, PixelRect{o.x + o.w, o.y, right - o.x - o.w, o.h}})
            if (!part.empty()) outside(part, others, out, i + 1);
        return;
    }
    out.push_back(r);
}

// The last tile tests of pairs of placements: a pulse goes through the same sizes again and
// again, so most frames find theirs here. What a test finds depends only on its key (the look
// names the picture by its serial, never reused).
struct MovedTest {
    std::uint64_t look;
    PixelRect was, is, window;
    int tile;
    float slack, slackPerTexel;
    friend bool operator==(const MovedTest&, const MovedTest&) = default;
};
constexpr std::size_t kKeptTests = 48;

void whereMovedKept(const Placement& was, const Placement& is, int tile, const Painting& painting,
                    const PixelRect& window, std::vector<PixelRect>& out) {
    struct Kept {
        MovedTest test;
        std::vector<PixelRect> rects;
        std::uint64_t used;
    };
    static std::vector<Kept> kept;
    static std::uint64_t uses = 0;
    const MovedTest test{was.look, was.at, is.at, window, tile, painting.slack, painting.slackPerTexel};
    for (Kept& k : kept)
        if (k.test == test) {
            k.used = ++uses;
            out.insert(out.end(), k.rects.begin(), k.rects.end());
            return;
        }
    std::vector<PixelRect> rects;
    whereMoved(was, is, tile, painting.slack, painting.slackPerTexel, window, rects);
    out.insert(out.end(), rects.begin(), rects.end());
    if (kept.size() == kKeptTests)
        kept.erase(std::min_element(kept.begin(), kept.end(),
                                    [](const Kept& a, const Kept& b) { return a.used < b.used; }));
    kept.push_back({test, std::move(rects), ++uses});
}

// The same pixels as `rects` cover, in rectangles that do not overlap: bands between the rows
// where rectangles start or end, each cut where its covered spans end, and a band with the spans
// of the one above continuing it.
std::vector<PixelRect> disjoint(std::vector<PixelRect> rects) {
    std::vector<int> ys;
    for (const PixelRect& r : rects) ys.insert(ys.end(), {r.y, r.y + r.h});
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::sort(rects.begin(), rects.end(), [](const PixelRect& a, const PixelRect& b) { return a.y < b.y; });
    std::vector<PixelRect> out, active;
    std::vector<std::pair<int, int>> spans, above;
    std::vector<std::size_t> open;  // the rectangles of `out` the band above ended in
    std::size_t next = 0;           // the first of `rects` not yet active
    for (std::size_t k = 0; k + 1 < ys.size(); ++k) {
        const int y0 = ys[k], y1 = ys[k + 1];
        std::erase_if(active, [y0](const PixelRect& r) { return r.y + r.h <= y0; });
        while (next < rects.size() && rects[next].y <= y0) active.push_back(rects[next++]);
        spans.clear();
        for (const PixelRect& r : active) spans.emplace_back(r.x, r.x + r.w);
        std::sort(spans.begin(), spans.end());
        std::size_t kept = 0;
        for (const auto& s : spans) {
            if (kept && s.first <= spans[kept - 1].second)
                spans[kept - 1].second = std::max(spans[kept - 1].second, s.second);
            else
                spans[kept++] = s;
        }
        spans.resize(kept);
        if (!spans.empty() && spans == above) {
            for (std::size_t i : open) out[i].h += y1 - y0;
            continue;
        }
        open.clear();
        for (const auto& [x0, x1] : spans) {
            open.push_back(out.size());
            out.push_back({x0, y0, x1 - x0, y1 - y0});
        }
        above = spans;
    }
    return out;
}

}  // namespace

PixelRect PixelRect::intersect(const PixelRect& o) const {
    const int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
    const int x1 = std::min(x + w, o.x + o.w), y1 = std::min(y + h, o.y + o.h);
    return x1 > x0 && y1 > y0 ? PixelRect{x0, y0, x1 - x0, y1 - y0} : PixelRect{};
}

PixelRect PixelRect::unite(const PixelRect& o) const {
    if (empty()) return o;
    if (o.empty()) return *this;
    const int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
    const int x1 = std::max(x + w, o.x + o.w), y1 = std::max(y + h, o.y + o.h);
    return {x0, y0, x1 - x0, y1 - y0};
}

std::vector<PixelRect> damage(const std::vector<CallKey>& before, const std::vector<CallKey>& after,
                              PixelRect window, const Painting& painting) {
    const int n = int(before.size()), m = int(after.size());
    int lo = 0;
    while (lo < n && lo < m && before[lo] == after[lo]) ++lo;
    int endA = n, endB = m;
    while (endA > lo && endB > lo && before[endA - 1] == after[endB - 1]) --endA, --endB;

    std::vector<bool> keptA(n, false), keptB(m, false);
    std::fill(keptA.begin(), keptA.begin() + lo, true);
    std::fill(keptB.begin(), keptB.begin() + lo, true);
    std::fill(keptA.begin() + endA, keptA.end(), true);
    std::fill(keptB.begin() + endB, keptB.end(), true);
    if (endA > lo && endB > lo) {
        // Mostly new calls (another screen): no point in looking for the few that stayed.
        std::unordered_set<std::uint64_t> old;
        for (int i = lo; i < endA; ++i) old.insert(before[i].what);
        int found = 0;
        for (int i = lo; i < endB; ++i) found += old.count(after[i].what) ? 1 : 0;
        const bool unrelated = endB - lo > 16 && found * 2 < endB - lo;
        if (unrelated || !matchMiddle(before, after, lo, endA, endB, keptA, keptB)) return {window};
    }

    // Pairs of unmatched calls that differ only in where they lie, in order within each stretch
    // between two matched calls, so every pixel still sees its calls in the same order.
    std::vector<std::pair<int, int>> moved;
    std::vector<bool> pairedA(n, false), pairedB(m, false);
    for (int i = 0, j = 0; i < n || j < m; ++i, ++j) {
        const int gapA = i, gapB = j;
        while (i < n && !keptA[i]) ++i;
        while (j < m && !keptB[j]) ++j;
        int from = gapB;
        for (int a = gapA; a < i; ++a) {
            if (!before[a].placement.blocks) continue;
            for (int b = from; b < j; ++b)
                if (pairs(before[a].placement, after[b].placement)) {
                    moved.emplace_back(a, b);
                    pairedA[a] = pairedB[b] = true;
                    from = b + 1;
                    break;
                }
        }
    }

    std::vector<PixelRect> rects;
    long long area = 0;
    auto add = [&](const PixelRect& bounds) {
        const PixelRect r = bounds.intersect(window);
        if (r.empty()) return;
        rects.push_back(r);
        area += r.area();
    };
    for (int i = 0; i < n; ++i)
        if (!keptA[i] && !pairedA[i]) add(before[i].bounds);
    for (int i = 0; i < m; ++i)
        if (!keptB[i] && !pairedB[i]) add(after[i].bounds);
    // Painting most of the window in pieces costs more than painting it whole.
    if (area * 2 > window.area()) return {window};
    rects = merged(std::move(rects));
    if (!moved.empty()) {
        for (int tile = kTile; tile <= kMaxTile; tile *= 2) {
            // The other calls' rectangles stay whole (a turned picture drawn in pieces by SDL's
            // rasteriser need not give the same pixels as drawn whole); the tiles go around them.
            std::vector<PixelRect> tiles;
            for (const auto& [a, b] : moved)
                whereMovedKept(before[a].placement, after[b].placement, tile, painting, window, tiles);
            std::vector<PixelRect> all = rects;
            for (const PixelRect& r : disjoint(std::move(tiles))) outside(r, rects, all);
            if (all.size() > painting.rects) continue;
            long long fine = 0;
            for (const PixelRect& r : all) fine += r.area();
            if (fine * 2 > window.area()) return {window};
            return all;
        }
        // Too fine a pattern: the pictures are painted where they lie, as any other call.
        for (const auto& [a, b] : moved) {
            add(before[a].bounds);
            add(after[b].bounds);
        }
        if (area * 2 > window.area()) return {window};
        rects = merged(std::move(rects));
    }
    if (rects.empty()) return {};
    if (rects.size() > kMaxRects) {
        PixelRect all;
        for (const PixelRect& r : rects) all = all.unite(r);
        return {all};
    }
    return rects;
}

std::vector<PixelRect> covering(std::vector<PixelRect> painted, std::size_t most) {
    if (painted.size() <= most || most == 0) return painted;
    std::sort(painted.begin(), painted.end(),
              [](const PixelRect& a, const PixelRect& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    const std::size_t each = (painted.size() + most - 1) / most;
    std::vector<PixelRect> out;
    for (std::size_t i = 0; i < painted.size(); i += each) {
        PixelRect box;
        for (std::size_t j = i; j < std::min(i + each, painted.size()); ++j) box = box.unite(painted[j]);
        out.push_back(box);
    }
    return out;
}

}  // namespace engine
