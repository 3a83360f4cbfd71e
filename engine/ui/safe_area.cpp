/*
 * Works out where a UI object may lie without touching the ads reserved on its screen. A provider
 * shared by the whole process turns ad names into rectangles, which are flipped into UI space,
 * grown by the margin and cut out of the parent by an exhaustive search. The object is then laid
 * out in the rectangle that is left, shrunk if it is still too big and pushed inside. Everything
 * from the flip onwards is in y-up pixels, except the parent's local rectangle, which is in its
 * own units.
 */
#include "engine/ui/safe_area.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/screen.h"
#include "engine/ui/ui_rect.h"

namespace glb {

namespace {
SafeArea::Provider& provider() {
    // Built on first use, so a provider can be set before this file's own statics would have been
    // ready.
    static SafeArea::Provider p;
    return p;
}
}  // namespace

void SafeArea::setProvider(Provider p) { provider() = std::move(p); }

void SafeArea::describe(Schema<SafeArea>& s) {
    s.field("reserved", &SafeArea::reserved)
        .field("margin", &SafeArea::margin)
        .field("referenceSize", &SafeArea::referenceSize);
}

std::vector<Rect> SafeArea::reservedUiRects(int w, int h) const {
    std::vector<Rect> out;
    if (!provider()) return out;
    for (const std::string& name : reserved) {
        std::optional<Rect> r = provider()(name, w, h);
        if (!r) {
            // An unknown name costs only its own reservation: the other ads still count, and the
            // error is logged on each call.
            logError("SafeArea on " + object().path() + ": no ad is called \"" + name + "\"");
            continue;
        }
        // Screen space (y down) to UI space (y up).
        out.push_back(Rect{r->x, static_cast<float>(h) - r->yMax(), r->width, r->height});
    }
    return out;
}

// For a 100 x 60 area with an ad over x 0-30, y 40-60, the edges are x 0, 30, 100 and y 0, 40, 60.
// Full width below the ad gives 4000, the full-height strip beside it 4200, so the strip wins.
Rect SafeArea::largestFree(Rect within, const std::vector<Rect>& blocked) {
    // Every edge of the free rectangle lies on an edge of `within` or of an ad:
    // try each pair of candidate edges on each axis.
    std::vector<float> xs{within.xMin(), within.xMax()}, ys{within.yMin(), within.yMax()};
    for (const Rect& b : blocked) {
        for (float x : {b.xMin(), b.xMax()})
            if (x > within.xMin() && x < within.xMax()) xs.push_back(x);
        for (float y : {b.yMin(), b.yMax()})
            if (y > within.yMin() && y < within.yMax()) ys.push_back(y);
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    // With ads present this starts as an empty rectangle at the centre, which is what the caller
    // gets when no candidate is clear.
    Rect best = blocked.empty() ? within : Rect{within.center().x, within.center().y, 0, 0};
    float bestArea = blocked.empty() ? within.width * within.height : -1.f;
    if (!blocked.empty()) {
        for (std::size_t x0 = 0; x0 < xs.size(); ++x0)
            for (std::size_t x1 = x0 + 1; x1 < xs.size(); ++x1)
                for (std::size_t y0 = 0; y0 < ys.size(); ++y0)
                    for (std::size_t y1 = y0 + 1; y1 < ys.size(); ++y1) {
                        const Rect c = Rect::minMax(xs[x0], ys[y0], xs[x1], ys[y1]);
                        const float area = c.width * c.height;
                        // Testing the area first saves the overlap check for candidates that could
                        // win; on a tie the earlier one stays.
                        if (area <= bestArea) continue;
                        const bool clear = std::none_of(blocked.begin(), blocked.end(), [&](const Rect& b) {
                            // The comparisons are strict, so a rectangle that merely shares an
                            // edge with an ad counts as clear.
                            return b.xMin() < c.xMax() && c.xMin() < b.xMax() && b.yMin() < c.yMax() &&
                                   c.yMin() < b.yMax();
                        });
                        if (clear) {
                            best = c;
                            bestArea = area;
                        }
                    }
    }
    return best;
}

UiFrame SafeArea::layout(const UiFrame& parent, SceneObject& child, UiRect* rect) const {
    const int w = Screen::width(), h = Screen::height();
    const std::vector<Rect> ads = reservedUiRects(w, h);
    if (ads.empty()) return layoutChild(parent, child, rect, false);
    const float k = std::fabs(parent.toPixels.scale.y) > 0 ? std::fabs(parent.toPixels.scale.y) : 1.f;
    // The margin is in canvas units and the ads are in pixels: a margin of 8 at scale 2 becomes 16
    // pixels.
    const float pad = margin * k;
    std::vector<Rect> grown;
    for (const Rect& a : ads) grown.push_back(Rect::minMax(a.xMin() - pad, a.yMin() - pad, a.xMax() + pad, a.yMax() + pad));
    const Rect parentPx = parent.pixels();
    const Rect screen = Rect::minMax(std::max(parentPx.xMin(), pad), std::max(parentPx.yMin(), pad),
                                     std::min(parentPx.xMax(), w - pad), std::min(parentPx.yMax(), h - pad));
    const Rect free = largestFree(screen, grown);
    // The free rectangle in the parent's own units is the parent this object lays out in.
    const UiAffine& m = parent.toPixels;
    UiFrame freeParent = parent;
    // Inverts pixel = local * scale + offset: with scale 2 and offset 100, pixel 300 becomes local
    // 100.
    freeParent.local = Rect::minMax((free.xMin() - m.offset.x) / m.scale.x, (free.yMin() - m.offset.y) / m.scale.y,
                                    (free.xMax() - m.offset.x) / m.scale.x, (free.yMax() - m.offset.y) / m.scale.y);
    if (referenceSize.x > 0 && referenceSize.y > 0) {
        // A reference of 800 x 600 in a free 400 x 450 gives min(1, 0.5, 0.75) = 0.5; the cap of 1
        // means a roomy rectangle is used as it is, never magnified.
        const float s = std::min({1.f, freeParent.local.width / referenceSize.x, freeParent.local.height / referenceSize.y});
        if (s < 1.f) {
            // The reference size at the smaller scale, centred in the free rectangle.
            const Vec2 c = free.center();
            freeParent.toPixels = UiAffine{m.scale * s, {c.x, c.y}};
            freeParent.local = Rect{-referenceSize.x * 0.5f, -referenceSize.y * 0.5f, referenceSize.x, referenceSize.y};
        }
    }
    UiFrame f = layoutChild(freeParent, child, rect, false);
    Rect px = f.pixels();
    // An empty frame has nothing to fit and would divide by zero below.
    if (px.width <= 0 || px.height <= 0) return f;
    const float fit = std::min({1.f, free.width / px.width, free.height / px.height});
    if (fit < 1.f) {
        // Scale about the free rectangle's centre.
        const Vec2 c = free.center();
        f.toPixels.scale = f.toPixels.scale * fit;
        // Each pixel p of the frame moves to c + (p - old centre) * fit, so the frame's centre
        // lands on the free rectangle's centre.
        f.toPixels.offset = Vec2{c.x + (f.toPixels.offset.x - px.center().x) * fit,
                                 c.y + (f.toPixels.offset.y - px.center().y) * fit};
        px = f.pixels();
    }
    // Kept inside the free rectangle.
    Vec2 shift{0, 0};
    // The frame is no larger than the free rectangle by now, so it can stick out on one side per
    // axis at most, and pushing that side in cannot push the other out.
    if (px.xMin() < free.xMin()) shift.x = free.xMin() - px.xMin();
    else if (px.xMax() > free.xMax()) shift.x = free.xMax() - px.xMax();
    if (px.yMin() < free.yMin()) shift.y = free.yMin() - px.yMin();
    else if (px.yMax() > free.yMax()) shift.y = free.yMax() - px.yMax();
    f.toPixels.offset = f.toPixels.offset + shift;
    return f;
}

}  // namespace glb
