// The fades the game's scenes place: in every scene of the build, each panel
// that carries a fade is opened, and two seconds later every fade has ended
// where it should (a page that fades out is gone, a picture that fades in is
// opaque, one that fades out is clear, a panel brought in as a whole is
// fully in): nothing stays half-transparent over a panel the player has to
// read.
#include <algorithm>
#include <sstream>

#include "engine/content/content.h"
#include "engine/ui/ui_rect.h"
#include "game/effects/fades.h"
#include "tests/game/ads/ads_fixture.h"

namespace glb::test {
namespace {

constexpr int kTwoSeconds = 120;

class PlacedFades : public AdsTest {
protected:
    PlacedFades() {
        engine.scenes().setSource(std::make_shared<FileSceneSource>(defaultContentDir()));
        engine.scenes().setBuild(contentBuild());
    }

    // Activates `o` and every inactive object above it; returns what it switched on.
    static std::vector<SceneObject*> open(SceneObject& o) {
        std::vector<SceneObject*> opened;
        for (SceneObject* p = &o; p; p = p->parent())
            if (!p->activeSelf()) opened.push_back(p);
        for (SceneObject* p : opened) p->setActive(true);
        return opened;
    }

    // What is still showing half-way through a fade, two seconds after it began.
    std::vector<std::string> unfinished() {
        std::vector<std::string> out;
        for (BlackPageInOut* f : scene().findComponents<BlackPageInOut>(true)) {
            if (!f->object().activeInHierarchy()) continue;
            if (f->page && f->page->object().activeSelf())
                out.push_back(f->object().path() + ": its black page is still up");
        }
        for (DelayedFadeIn* f : scene().findComponents<DelayedFadeIn>(true)) {
            const Image* img = f->object().getComponent<Image>();
            if (f->object().activeInHierarchy() && img && img->color.a < 1)
                out.push_back(f->object().path() + ": faded in to " + std::to_string(img->color.a) + " only");
        }
        for (FadeOutPicture* f : scene().findComponents<FadeOutPicture>(true)) {
            const Image* img = f->object().getComponent<Image>();
            if (f->object().activeInHierarchy() && img && img->color.a > 0)
                out.push_back(f->object().path() + ": still at " + std::to_string(img->color.a));
        }
        for (BlackPageFade* f : scene().findComponents<BlackPageFade>(true))
            if (f->object().activeInHierarchy()) out.push_back(f->object().path() + ": the black page is still up");
        // A panel that comes in as a whole (a CanvasGroup brought up from clear).
        for (CanvasGroup* g : scene().findComponents<CanvasGroup>(true))
            if (g->object().activeInHierarchy() && g->alpha < 1)
                out.push_back(g->object().path() + ": the panel is in to " + std::to_string(g->alpha) + " only");
        for (ScreenFader* f : scene().findComponents<ScreenFader>(true))
            if (f->fading() || (f->page() && f->alpha() > 0))
                out.push_back(f->object().path() + ": the screen fader is at " + std::to_string(f->alpha()));
        return out;
    }
};

TEST_F(PlacedFades, EveryPanelFadeOfEverySceneEndsClearOrOpaque) {
    std::vector<std::string> faults;
    int panelsWithFades = 0;
    for (const std::string& name : contentBuild()) {
        enter(name);
        frames(kTwoSeconds);
        if (active() != name) continue;  // a timed scene that moved on by itself
        for (const std::string& f : unfinished()) faults.push_back(name + " on arrival: " + f);
        // The panels whose opening starts a fade: the outermost hidden object
        // above each fade, once each.
        std::vector<SceneObject*> panels;
        auto add = [&](SceneObject& fade) {
            SceneObject* top = nullptr;
            for (SceneObject* p = &fade; p; p = p->parent())
                if (!p->activeSelf()) top = p;
            if (top && std::find(panels.begin(), panels.end(), top) == panels.end()) panels.push_back(top);
        };
        for (BlackPageInOut* f : scene().findComponents<BlackPageInOut>(true)) add(f->object());
        for (FadeOutPicture* f : scene().findComponents<FadeOutPicture>(true)) add(f->object());
        for (DelayedFadeIn* f : scene().findComponents<DelayedFadeIn>(true)) add(f->object());
        for (SceneObject* o : panels) {
            ++panelsWithFades;
            const std::vector<SceneObject*> opened = open(*o);
            frames(kTwoSeconds);
            if (active() != name) {
                enter(name);
                frames(kTwoSeconds);
                continue;
            }
            for (const std::string& f : unfinished()) faults.push_back(name + " with " + o->path() + " open: " + f);
            for (SceneObject* p : opened) p->setActive(false);
        }
    }
    EXPECT_GT(panelsWithFades, 0) << "the scenes place no fade on a panel";
    std::ostringstream all;
    for (const std::string& f : faults) all << f << "\n";
    EXPECT_TRUE(faults.empty()) << all.str();
}

}  // namespace
}  // namespace glb::test
