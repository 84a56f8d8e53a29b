// Frame comparison: a longest common subsequence of the two call lists (Myers' diff after the
// common start and end are set aside), then the unmatched calls' rectangles merged into a few.
#include "engine/gfx/damage.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {

// Beyond this many inserted and removed calls the frames count as unrelated (a new screen).
constexpr int kMaxEdits = 256;
// More rectangles than this are painted as their common bounding box.
constexpr std::size_t kMaxRects = 12;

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
                              PixelRect window) {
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

    std::vector<PixelRect> rects;
    long long area = 0;
    auto add = [&](const CallKey& call) {
        const PixelRect r = call.bounds.intersect(window);
        if (r.empty()) return;
        rects.push_back(r);
        area += r.area();
    };
    for (int i = 0; i < n; ++i)
        if (!keptA[i]) add(before[i]);
    for (int i = 0; i < m; ++i)
        if (!keptB[i]) add(after[i]);
    if (rects.empty()) return {};
    // Painting most of the window in pieces costs more than painting it whole.
    if (area * 2 > window.area()) return {window};
    rects = merged(std::move(rects));
    if (rects.size() > kMaxRects) {
        PixelRect all;
        for (const PixelRect& r : rects) all = all.unite(r);
        return {all};
    }
    return rects;
}

}  // namespace engine
