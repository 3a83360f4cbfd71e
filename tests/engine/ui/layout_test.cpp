// Canvas layout: anchors, pivots, sizes and positions in the 1280x720
// reference, scaled to the screen.
#include <cmath>
#include <functional>

#include "engine/ui/safe_area.h"
#include "ui_fixture.h"

namespace glb::test {
namespace {

void expectRect(Rect got, Rect want, const std::string& what) {
    const float tol = 0.01f + 1e-4f * std::max(want.width, want.height);
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.width, want.width, tol) << what;
    EXPECT_NEAR(got.height, want.height, tol) << what;
}

struct ScreenCase {
    int w, h;
    float match;
};

class UiLayoutTest : public UiTest {};

TEST_F(UiLayoutTest, RectsFollowTheirAnchorsOnEveryScreenSize) {
    const ScreenCase screens[] = {
        {1280, 720, 0.5f}, {2560, 1440, 0.5f}, {640, 360, 0.5f}, {2560, 720, 0.5f},
        {1920, 1080, 0.0f}, {1024, 768, 1.0f}, {800, 1280, 0.5f},
    };
    for (const ScreenCase& sc : screens) {
        Screen::setSize(sc.w, sc.h);
        const float W = static_cast<float>(sc.w), H = static_cast<float>(sc.h);
        const float k = std::pow(W / 1280.0f, 1 - sc.match) * std::pow(H / 720.0f, sc.match);
        SceneObject& c = canvas("C" + std::to_string(sc.w) + "x" + std::to_string(sc.h));
        c.getComponent<Canvas>()->matchWidthOrHeight = sc.match;

        // A 96-unit button 60 units in from the top-right corner (to its centre).
        SceneObject& tr = rect(c, "TR", {96, 96}, {-60, -60}, "top-right");
        // Full screen less 20 units on every side.
        SceneObject& st = rect(c, "ST", {-40, -40}, {0, 0}, "stretch");
        // Pivot at its own bottom-left corner, 10 units from the screen's.
        SceneObject& bl = rect(c, "BL", {100, 50}, {10, 10}, "bottom-left");
        bl.getComponent<UiRect>()->pivot = {0, 0};
        // A panel in the centre with a child pinned to its top-left corner.
        SceneObject& panel = rect(c, "Panel", {400, 200});
        SceneObject& pin = rect(panel, "Pin", {50, 50}, {0, 0}, "top-left");
        pin.getComponent<UiRect>()->pivot = {0, 1};
        // Full width, 80 units tall, along the bottom.
        SceneObject& bar = rect(c, "Bar", {0, 80}, {0, 40}, "stretch-bottom");

        const std::string at = std::to_string(sc.w) + "x" + std::to_string(sc.h);
        expectRect(tr.getComponent<UiRect>()->screenRect(), {W - 108 * k, 12 * k, 96 * k, 96 * k},
                   "TR " + at);
        expectRect(st.getComponent<UiRect>()->screenRect(), {20 * k, 20 * k, W - 40 * k, H - 40 * k},
                   "ST " + at);
        expectRect(bl.getComponent<UiRect>()->screenRect(), {10 * k, H - 60 * k, 100 * k, 50 * k},
                   "BL " + at);
        expectRect(pin.getComponent<UiRect>()->screenRect(),
                   {W / 2 - 200 * k, H / 2 - 100 * k, 50 * k, 50 * k}, "Pin " + at);
        expectRect(bar.getComponent<UiRect>()->screenRect(), {0, H - 80 * k, W, 80 * k}, "Bar " + at);
        scene().destroy(c);
        frames();
    }
}

TEST_F(UiLayoutTest, TheLayoutIsKeptUntilSomethingItReadsChanges) {
    SceneObject& c = canvas();
    SceneObject& panel = image(c, "Panel", {400, 200});
    SceneObject& child = image(panel, "Child", {50, 50});
    frames(2);
    const auto pixelsOf = [&](const SceneObject& o) {
        for (const UiNode& n : ui->layout())
            if (n.object == &o) return n.pixels;
        return Rect{};
    };
    const float w0 = pixelsOf(panel).width;
    const int64_t kept = ui->layoutsDone();
    frames(3);
    ui->layout();
    EXPECT_EQ(ui->layoutsDone(), kept) << "nothing changed, yet the canvas was laid out again";
    // A widget that sets its turn every frame (a steering wheel held still)
    // changes nothing while the angle stays.
    for (int i = 0; i < 3; ++i) {
        child.transform().setLocalEulerAngles({0, 0, -30});
        frames();
    }
    const int64_t turned = ui->layoutsDone();
    for (int i = 0; i < 3; ++i) {
        child.transform().setLocalEulerAngles({0, 0, -30});
        frames();
    }
    EXPECT_EQ(ui->layoutsDone(), turned) << "a turn set again to the same angle laid the canvas out again";
    // Turning on is laid out once; how far it turns after that is drawn
    // through the transform, and the node's rectangle stays upright.
    const Rect upright = pixelsOf(child);
    for (int i = 1; i <= 5; ++i) {
        child.transform().setLocalEulerAngles({0, 0, -30.f - 10.f * static_cast<float>(i)});
        frames();
    }
    EXPECT_EQ(ui->layoutsDone(), turned) << "a wheel turning every frame laid the canvas out every frame";
    EXPECT_EQ(pixelsOf(child), upright);
    child.transform().setLocalEulerAngles({0, 0, 0});
    frames();
    EXPECT_EQ(ui->layoutsDone(), turned + 1) << "turned back upright: laid out once";

    // Each change is laid out again, and shows in the nodes at once.
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<bool()> shows;
    };
    const Change changes[] = {
        {"size",
         [&] {
             panel.getComponent<UiRect>()->sizeDelta = {500, 200};
         },
         [&] { return std::fabs(pixelsOf(panel).width - w0 * 1.25f) < 0.5f; }},
        {"position",
         [&] {
             child.getComponent<UiRect>()->anchoredPosition = {30, 0};
         },
         [&] { return std::fabs(pixelsOf(child).center().x - pixelsOf(panel).center().x - 30) < 0.5f; }},
        {"transform",
         [&] {
             child.transform().setLocalScale({2, 2, 1});
         },
         [&] { return std::fabs(pixelsOf(child).width - 100) < 0.5f; }},
        {"deactivated", [&] { child.setActive(false); },
         [&] { return ui->layout().size() == 2 && !ui->isLaidOut(child); }},
        {"activated", [&] { child.setActive(true); },
         [&] { return ui->layout().size() == 3 && ui->isLaidOut(child); }},
        {"group alpha", [&] { panel.addComponent<CanvasGroup>()->alpha = 0.5f; },
         [&] { return ui->layout()[1].alpha == 0.5f; }},
        {"screen size", [&] { Screen::setSize(640, 360); },
         [&] { return std::fabs(pixelsOf(panel).width - w0 * 0.625f) < 0.5f; }},
    };
    for (const Change& ch : changes) {
        const int64_t before = ui->layoutsDone();
        ch.apply();
        EXPECT_TRUE(ch.shows()) << ch.what;
        EXPECT_EQ(ui->layoutsDone(), before + 1) << ch.what;
        frames();
    }
    Screen::setSize(1280, 720);
}

// A panel kept clear of an ad is laid out again when the ad's rectangle
// moves (it comes from the ad layer, not from the scene) or its margin
// changes, and kept while neither does; components the UI does not read
// (a behaviour switched off) do not count.
TEST_F(UiLayoutTest, ASafeAreaIsLaidOutAgainWhenItsAdOrMarginChanges) {
    float adWidth = 300;
    SafeArea::setProvider([&](std::string_view name, int, int h) -> std::optional<Rect> {
        if (name == "block") return Rect{0, static_cast<float>(h) - 200, adWidth, 200};
        return std::nullopt;
    });
    SceneObject& c = canvas();
    SceneObject& panel = image(c, "Panel", {400, 200}, {0, 0}, "bottom-left");
    panel.getComponent<UiRect>()->pivot = {0, 0};
    auto* area = panel.addComponent<SafeArea>();
    area->reserved = {"block"};
    area->margin = 0;
    auto* other = panel.addComponent<UiProbe>();
    frames(2);
    const auto placed = [&] { return panel.getComponent<UiRect>()->pixelRect(); };
    const auto inLayout = [&] {
        for (const UiNode& n : ui->layout())
            if (n.object == &panel) return n.pixels;
        return Rect{};
    };
    EXPECT_EQ(inLayout(), placed());
    const int64_t kept = ui->layoutsDone();
    other->setEnabled(false);
    frames(2);
    EXPECT_EQ(ui->layoutsDone(), kept) << "a behaviour switched off laid the canvas out again";

    struct Change {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        {"the ad grew", [&] { adWidth = 500; }},
        {"the margin changed", [&] { area->margin = 40; }},
    };
    for (const Change& ch : changes) {
        frames(2);
        const Rect before = inLayout();
        ch.apply();
        frames();
        EXPECT_NE(inLayout(), before) << ch.what << ": the panel was not moved";
        EXPECT_EQ(inLayout(), placed()) << ch.what;
    }
    SafeArea::setProvider({});
}

TEST_F(UiLayoutTest, WorldCornersAreScreenPointsBottomLeftFirstWithYUp) {
    Screen::setSize(1920, 1080);  // scale 1.5
    SceneObject& c = canvas();
    SceneObject& wheel = rect(c, "Steer", {200, 200}, {-300, 150}, "bottom-right");
    auto corners = wheel.getComponent<UiRect>()->getWorldCorners();
    // Centre at (1920 - 450, 225) in pixels, y up; 300 px square.
    const Vec3 want[4] = {{1320, 75, 0}, {1320, 375, 0}, {1620, 375, 0}, {1620, 75, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(corners[i].x, want[i].x, 0.01f) << i;
        EXPECT_NEAR(corners[i].y, want[i].y, 0.01f) << i;
    }
}

TEST_F(UiLayoutTest, ScaleAndTransformMovesApplyToTheSubtree) {
    SceneObject& c = canvas();
    SceneObject& panel = rect(c, "Panel", {200, 100});
    SceneObject& child = rect(panel, "Child", {20, 20}, {50, 0});
    panel.transform().setLocalScale({2, 2, 1});
    // Scaled about the panel's pivot (the screen centre): the child is twice
    // as big and twice as far out.
    expectRect(child.getComponent<UiRect>()->screenRect(), {640 + 100 - 20, 360 - 20, 40, 40},
               "scaled child");

    // Moving through the transform moves the anchored position by as much.
    ui->layout();
    Vec3 p = panel.transform().localPosition();
    panel.transform().setLocalPosition({p.x + 30, p.y - 10, p.z});
    ui->layout();
    EXPECT_EQ(panel.getComponent<UiRect>()->anchoredPosition, (Vec2{30, -10}));
    EXPECT_NEAR(panel.transform().position().x, 670, 0.01f);
}

TEST_F(UiLayoutTest, UnknownAnchorNameIsLoggedAndChangesNothing) {
    SceneObject& c = canvas();
    SceneObject& o = rect(c, "O", {10, 10}, {0, 0}, "top-left");
    EXPECT_FALSE(o.getComponent<UiRect>()->setAnchors("upper-leftish"));
    EXPECT_EQ(o.getComponent<UiRect>()->anchorMin, (Vec2{0, 1}));
    EXPECT_TRUE(log.contains("unknown anchor"));
}

}  // namespace
}  // namespace glb::test
