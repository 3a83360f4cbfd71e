// Every screen of the game at every landscape shape from 4:3 to 21:9: each
// scene of the build is loaded, and then each of its panels is shown in turn.
// What the player must press (an interactable control) or read (a text) has
// to be on the screen, clear of every ad that can be up there, and not hidden
// under another element drawn on top of it.
#include <algorithm>
#include <cmath>
#include <sstream>

#include "engine/content/content.h"
#include "engine/core/screen.h"
#include "engine/ui/safe_area.h"
#include "engine/ui/text_raster.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/widgets.h"
#include "tests/game/ads/ads_fixture.h"

namespace glb::test {
namespace {

struct Node {
    SceneObject* object;
    Rect pixels;
    float unitsToPixels;
    std::vector<Rect> reserved;  // the ads its SafeArea ancestors keep room for
};

bool isAncestor(const SceneObject* a, const SceneObject* b) {
    for (const SceneObject* o = b; o; o = o->parent())
        if (o == a) return true;
    return false;
}

float overlap(Rect a, Rect b) {
    const float w = std::min(a.xMax(), b.xMax()) - std::max(a.xMin(), b.xMin());
    const float h = std::min(a.yMax(), b.yMax()) - std::max(a.yMin(), b.yMin());
    return w > 0 && h > 0 ? w * h : 0.f;
}

std::string describe(Rect r) {
    std::ostringstream s;
    s << "[" << std::lround(r.x) << "," << std::lround(r.y) << " " << std::lround(r.width) << "x"
      << std::lround(r.height) << "]";
    return s.str();
}

class LayoutCheck : public AdsTest {
protected:
    // Frames after a scene load: its fade from black is over.
    static constexpr int kSettleFrames = 60;

    LayoutCheck() {
        engine.scenes().setSource(std::make_shared<FileSceneSource>(defaultContentDir()));
        engine.scenes().setBuild(contentBuild());
    }

    // Lays out every root canvas of the scene in draw order.
    std::vector<Node> layout() {
        std::vector<Node> nodes;
        std::vector<Canvas*> canvases;
        for (auto& root : scene().roots())
            collectCanvases(*root, canvases);
        std::stable_sort(canvases.begin(), canvases.end(),
                         [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
        for (Canvas* c : canvases) {
            UiFrame f = layoutCanvas(*c, Screen::width(), Screen::height());
            visit(c->object(), f, {}, nodes);
        }
        return nodes;
    }

    void collectCanvases(SceneObject& o, std::vector<Canvas*>& out) {
        if (!o.activeSelf()) return;
        if (Canvas* c = o.getComponent<Canvas>(); c && c->enabled()) {
            out.push_back(c);
            return;
        }
        for (auto& child : o.children()) collectCanvases(*child, out);
    }

    void visit(SceneObject& o, const UiFrame& f, std::vector<Rect> reserved, std::vector<Node>& out) {
        if (const SafeArea* area = o.getComponent<SafeArea>(); area && area->enabled())
            for (const Rect& r : area->reservedUiRects(Screen::width(), Screen::height())) reserved.push_back(r);
        out.push_back({&o, f.pixels(), std::fabs(f.toPixels.scale.y), reserved});
        for (auto& child : o.children()) {
            if (!child->activeSelf()) continue;
            visit(*child, layoutChild(f, *child, child->getComponent<UiRect>()), reserved, out);
        }
    }

    // The rectangle the text's glyphs take, as the UI draws it.
    Rect textBox(const Node& n, const Text& t) {
        int size = t.fontSize;
        const Rect r = n.pixels;
        auto px = [&](int s) { return std::max(1, static_cast<int>(std::lround(s * n.unitsToPixels))); };
        if (t.bestFit) {
            size = std::max(1, t.minSize);
            for (int s = std::max(t.maxSize, t.minSize); s > t.minSize; --s) {
                Vec2 m = text.measure(t.text, px(s), t.bold, t.wrap ? static_cast<int>(r.width) : 0);
                if (m.x <= r.width && m.y <= r.height) {
                    size = s;
                    break;
                }
            }
        }
        const Vec2 m = text.measure(t.text, px(size), t.bold, t.wrap ? std::max(1, static_cast<int>(r.width)) : 0);
        const int a = static_cast<int>(t.alignment);
        const int col = a % 3, row = a / 3;
        const float x = col == 0 ? r.x : (col == 1 ? r.x + (r.width - m.x) * 0.5f : r.xMax() - m.x);
        const float yTop = row == 0 ? r.yMax() : (row == 1 ? r.y + (r.height + m.y) * 0.5f : r.y + m.y);
        // Glyph boxes carry the font's line spacing: the inked part is a little smaller.
        const float inset = 0.12f * m.y;
        return Rect{x + inset * 0.5f, yTop - m.y + inset, std::max(0.f, m.x - inset), std::max(0.f, m.y - 2 * inset)};
    }

    // What a node shows the player: a text's glyphs or an interactable control's rect.
    std::optional<Rect> mustSee(const Node& n, std::string& what) {
        if (const Text* t = n.object->getComponent<Text>(); t && t->enabled() && !t->text.empty() && t->color.a > 0.05f) {
            what = "text \"" + t->text.substr(0, 40) + "\"";
            return textBox(n, *t);
        }
        if (const Selectable* s = n.object->getComponent<Selectable>(); s && s->enabled() && s->interactable) {
            what = "control";
            return n.pixels;
        }
        if (const EventTrigger* e = n.object->getComponent<EventTrigger>(); e && e->enabled()) {
            what = "control";
            return n.pixels;
        }
        return std::nullopt;
    }

    // A node drawn on top that hides what is beneath it.
    std::optional<Rect> covers(const Node& n) {
        if (const Image* i = n.object->getComponent<Image>(); i && i->enabled() && i->color.a > 0.2f) return n.pixels;
        if (const Text* t = n.object->getComponent<Text>(); t && t->enabled() && !t->text.empty() && t->color.a > 0.2f)
            return textBox(n, *t);
        return std::nullopt;
    }

    static const SceneObject* owner(const SceneObject* o) {
        for (const SceneObject* p = o; p; p = p->parent())
            if (p->getComponent<Selectable>() || p->getComponent<EventTrigger>()) return p;
        return o;
    }

    // Checks the nodes under `within` (all when null); returns the faults found.
    std::vector<std::string> check(const std::vector<Node>& nodes, const SceneObject* within,
                                   const std::vector<Rect>& adsUp) {
        std::vector<std::string> faults;
        const Rect screen{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        for (std::size_t i = 0; i < nodes.size(); ++i) {
            const Node& n = nodes[i];
            if (within && !isAncestor(within, n.object)) continue;
            std::string what;
            std::optional<Rect> box = mustSee(n, what);
            if (!box || box->width < 1 || box->height < 1) continue;
            const std::string name = n.object->path() + " (" + what + " at " + describe(*box) + ")";
            const Rect r = *box;
            // Wholly off the screen is a page scrolled away (the flight pages);
            // cut by an edge is a fault.
            const bool cut = r.xMin() < screen.xMin() - 1 || r.yMin() < screen.yMin() - 1 ||
                             r.xMax() > screen.xMax() + 1 || r.yMax() > screen.yMax() + 1;
            if (overlap(r, screen) <= 0) continue;
            if (cut) faults.push_back(name + " is off the screen");
            std::vector<Rect> ads = adsUp;
            ads.insert(ads.end(), n.reserved.begin(), n.reserved.end());
            for (const Rect& ad : ads)
                if (overlap(r, ad) > 1.f) {
                    faults.push_back(name + " is under the ad at " + describe(ad));
                    break;
                }
            const SceneObject* mine = owner(n.object);
            // A locked control's texts sit under its lock on purpose.
            if (const Selectable* sel = mine->getComponent<Selectable>(); sel && !sel->interactable) continue;
            const Text* myText = n.object->getComponent<Text>();
            for (std::size_t j = i + 1; j < nodes.size(); ++j) {
                const Node& top = nodes[j];
                if (isAncestor(mine, top.object) || isAncestor(top.object, n.object)) continue;
                // A text's drop shadow is the same text drawn beneath it.
                if (const Text* t = top.object->getComponent<Text>(); myText && t && t->text == myText->text) continue;
                std::optional<Rect> c = covers(top);
                if (!c) continue;
                if (overlap(r, *c) > 0.15f * r.width * r.height) {
                    faults.push_back(name + " is covered by " + top.object->path());
                    break;
                }
            }
        }
        return faults;
    }

    // The banners on screen now, in UI space.
    std::vector<Rect> adsOnScreen() {
        std::vector<Rect> out;
        for (const ads::OnScreenAd& a : platform->ads().onScreen())
            if (a.format == ads::AdFormat::Banner) out.push_back(toUiRect(a.rect));
        return out;
    }

    // The objects that come and go as panels: inactive objects with children
    // up to three levels below a root canvas.
    void collectPanels(SceneObject& o, int depth, bool underCanvas, std::vector<SceneObject*>& out) {
        const bool canvas = o.getComponent<Canvas>() != nullptr;
        if (underCanvas && !o.activeSelf() && o.childCount() > 0) out.push_back(&o);
        if (depth >= 4) return;
        for (auto& child : o.children()) collectPanels(*child, underCanvas ? depth + 1 : 0, underCanvas || canvas, out);
    }

    TextCache text;
};

TEST_F(LayoutCheck, EveryPanelOfEverySceneFitsEveryLandscapeScreen) {
    ASSERT_TRUE(text.fontAvailable()) << "the layout check measures texts with the game's font";
    const std::vector<std::pair<int, int>> sizes{{1024, 768}, {1280, 720}, {1920, 1080}, {2400, 1080}, {2560, 1080}};
    std::vector<std::string> faults;
    for (const std::string& name : contentBuild()) {
        if (name == "demo") continue;  // the engine's own demo, no game screen
        for (auto [w, h] : sizes) {
            Screen::setSize(w, h);
            // Every level open: a locked level sits under its lock on purpose.
            prefs::set(keys::Unlocked, 30);
            prefs::set(keys::Level14, 30);
            prefs::set(keys::levels, 30);
            for (int slot = 0; slot <= 19; ++slot) prefs::set(keys::levelsSlot, slot, 30);
            enter(name);
            frames(kSettleFrames);
            ASSERT_EQ(active(), name) << "the scene left before it could be checked";
            const std::string where = name + " at " + std::to_string(w) + "x" + std::to_string(h) + ": ";
            for (const std::string& f : check(layout(), nullptr, adsOnScreen())) faults.push_back(where + f);
            std::vector<SceneObject*> panels;
            for (auto& root : scene().roots()) collectPanels(*root, 0, false, panels);
            for (SceneObject* p : panels) {
                std::vector<SceneObject*> opened;
                for (SceneObject* o = p; o; o = o->parent())
                    if (!o->activeSelf()) opened.push_back(o);
                for (SceneObject* o : opened) o->setActive(true);
                // One frame: the panel's behaviours set it up as the player sees it.
                frames(1);
                if (active() != name) {
                    enter(name);
                    frames(kSettleFrames);
                    continue;
                }
                for (const std::string& f : check(layout(), p, adsOnScreen()))
                    faults.push_back(where + "with " + p->path() + " shown: " + f);
                for (SceneObject* o : opened) o->setActive(false);
            }
        }
    }
    std::ostringstream all;
    for (const std::string& f : faults) all << f << "\n";
    EXPECT_TRUE(faults.empty()) << faults.size() << " layout faults:\n" << all.str();
}

}  // namespace
}  // namespace glb::test
