// SafeArea: keeps a UI rectangle clear of the screen areas reserved for ads.
//
// A screen lists the ads that can be up on it (`reserved`, names such as
// "banner:top-left" or "medium:bottom-left": a size, then a screen position).
// Each layout, the object is placed inside the largest rectangle of its
// parent that none of those ads touches, as if that rectangle were its parent
// (a whole screen can ask to be scaled to keep its reference size in it);
// when the object is still larger than the free rectangle (a fixed-size
// panel on a narrow screen), it and everything below it is scaled down about
// the free rectangle's centre until it fits. The ads' rectangles come from
// whoever shows them (the ad layer registers a provider); with no provider,
// or no ad named, the object lays out as usual.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/registry.h"
#include "engine/math/rect.h"
#include "engine/math/vec.h"

namespace glb {

struct UiFrame;
class UiRect;

class SafeArea : public Component {
public:
    // The ads that can be up on this screen.
    std::vector<std::string> reserved;
    // Room kept between the object and an ad or the screen edge, canvas units.
    float margin = 8;
    // A screen laid out for this size (canvas units; 0 = none): when the free
    // rectangle is smaller, the object is laid out at exactly this size,
    // scaled down to fit and centred in the free rectangle.
    Vec2 referenceSize{0, 0};

    static void describe(Schema<SafeArea>& s);

    // The screen rectangle (top-left origin, y down, pixels) of an ad by name
    // for a screen of that size; empty for an unknown name.
    using Provider = std::function<std::optional<Rect>(std::string_view name, int screenWidth, int screenHeight)>;
    static void setProvider(Provider provider);
    // The reserved rectangles of this object in UI space (bottom-left origin, y up).
    std::vector<Rect> reservedUiRects(int screenWidth, int screenHeight) const;

    // The largest rectangle inside `within` that overlaps none of `blocked`.
    static Rect largestFree(Rect within, const std::vector<Rect>& blocked);

    // -- layout internals: the frame of `child` laid out clear of the ads.
    UiFrame layout(const UiFrame& parent, SceneObject& child, UiRect* rect) const;
};

}  // namespace glb
