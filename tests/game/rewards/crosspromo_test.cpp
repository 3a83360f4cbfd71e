// The promotion panels: the card strip's timetable and travel, the rotating
// promotions, and the store pages taken from the deployment settings.
#include "game/frontend/crosspromo_panels.h"
#include "tests/game/ads/ads_fixture.h"

namespace glb::test {
namespace {

// Steps the promotion panels frame by frame and compares positions, active cards and log lines
// with a timetable worked out by hand. The fixture registers a main menu holding a five-card strip
// and a five-card rotator, and its pointers are filled when a test enters that scene. The strip
// tests read the moved object and the component's own slot and position. The store test calls the
// button operations by name and reads what was logged instead of opening a page.
class Promo : public AdsTest {
protected:
    Promo() {
        sceneFor("MainMenu", [this](Scene& s) {
            SceneObject& holder = s.createObject("Promo");
            strip = &s.createObject("Strip");
            // The first frame replaces x and sets z to 0 but keeps y; the odd 42 and 7 make each
            // of these visible.
            strip->transform().setLocalPosition({0, 42, 7});
            PromoCardStrip* a = holder.addComponent<PromoCardStrip>();
            a->strip.reset(strip);
            alternate = a;
            PromoRotator* b = s.createObject("Rotating").addComponent<PromoRotator>();
            for (int i = 0; i < 5; ++i) {
                SceneObject& card = s.createObject("Card" + std::to_string(i));
                card.setActive(i == 2);  // the scene's own state before the first step
                b->promotions.emplace_back(&card);
            }
            rotating = b;
        });
    }
    std::vector<int> activeCards() {
        std::vector<int> out;
        for (int i = 0; i < 5; ++i)
            if (rotating->promotions[i]->activeSelf()) out.push_back(i);
        return out;
    }
    float stripX() { return strip->transform().localPosition().x; }

    SceneObject* strip = nullptr;
    PromoCardStrip* alternate = nullptr;
    PromoRotator* rotating = nullptr;
};

TEST_F(Promo, TheStripRestsOnEachCardThenSlidesToTheNextAtTenPerFrame) {
    enter("MainMenu");
    frames(1);  // the panel's first frame
    // The object sits at the strip's own position less a fixed offset: 325.8 - 63.71 = 262.09.
    EXPECT_FLOAT_EQ(stripX(), 325.8f - 63.71f);
    EXPECT_EQ(strip->transform().localPosition().y, 42.f);
    EXPECT_EQ(strip->transform().localPosition().z, 0.f);

    // Two rounds: each move's length in frames, and the round's length.
    struct Move {
        int slot;
        int64_t start = -1;
        int frames = 0;
    };
    std::vector<Move> moves;
    float last = stripX();
    const int64_t begin = engine.frame();
    // The tenth move starts 1,861 frames in and ends at about 1,912 of these 1,950. An eleventh
    // would not be due until 35 s, so exactly ten are seen.
    for (int i = 0; i < 2 * 16 * 60 + 30; ++i) {
        frames(1);
        const float x = stripX();
        if (x != last) {
            // A changed position belongs to the current move if it falls on the frame right after
            // it. A move begun at frame 181 with 13 frames so far expects 194; any gap opens a new
            // move.
            if (moves.empty() || moves.back().start + moves.back().frames != engine.frame())
                moves.push_back({alternate->slot, engine.frame(), 0});
            ++moves.back().frames;
            EXPECT_LE(std::abs(x - last), PromoCardStrip::kStep + 1e-3f);
        }
        last = x;
    }
    ASSERT_EQ(moves.size(), 10u);
    const int slots[] = {2, 3, 4, 5, 1};
    // From 325.8 to -190 in four moves is about 129 each, 13 steps of at most 10. Going back
    // covers all 515.8 at once, which takes 52.
    const int lengths[] = {13, 13, 13, 13, 52};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(moves[i].slot, slots[i % 5]) << "move " << i;
        EXPECT_EQ(moves[i].frames, lengths[i % 5]) << "move " << i;
    }
    // The call falls due after the frame's own step, so the move starts one frame later.
    EXPECT_EQ(moves[0].start - begin, 180 + 1) << "3 s on the first card";
    EXPECT_EQ(moves[4].start - moves[3].start, 180);
    EXPECT_EQ(moves[5].start - moves[4].start, 240) << "4 s back on the first card";
    EXPECT_EQ(moves[5].start - moves[0].start, 16 * 60) << "one round in 16 s";
}

TEST_F(Promo, AStripOnTheFarSideOfItsTargetSnapsToIt) {
    struct Row {
        int slot;
        float from;
        float expect;
    };
    enter("MainMenu");
    frames(1);
    alternate->cancelAllScheduled();  // hold the timetable
    // Slot 1 is reached moving up, the other cards moving down. For slot 1, 300 steps to 310 but
    // 500 is already past 325.8 and jumps to it; for slot 3, 100 steps to 90 but 0 is below 68 and
    // jumps. Slots 0 and 6 have no card, so the strip stays put.
    for (Row r : {Row{1, 500.f, 325.8f}, Row{1, 300.f, 310.f}, Row{3, 0.f, 68.f}, Row{3, 100.f, 90.f},
                  Row{5, -400.f, -190.f}, Row{0, 12.f, 12.f}, Row{6, 12.f, 12.f}}) {
        alternate->slot = r.slot;
        alternate->stripX = r.from;
        frames(1);
        EXPECT_FLOAT_EQ(alternate->stripX, r.expect) << "slot " << r.slot << " from " << r.from;
        EXPECT_FLOAT_EQ(stripX(), r.expect - PromoCardStrip::kOffset);
    }
}

TEST_F(Promo, OnePromotionAtATimeRotatingEveryTwoSeconds) {
    enter("MainMenu");
    frames(1);
    EXPECT_EQ(activeCards(), (std::vector<int>{0, 2})) << "before the first step the others keep their state";
    std::vector<int> shown;
    for (int i = 0; i < 6; ++i) {
        // 120 frames are one two-second step, and six of them carry the rotation from card 4 round
        // to card 0.
        frames(120);
        ASSERT_EQ(activeCards().size(), 1u);
        shown.push_back(activeCards()[0]);
    }
    EXPECT_EQ(shown, (std::vector<int>{1, 2, 3, 4, 0, 1}));
}

TEST_F(Promo, StoreButtonsOpenOnlyWebAddressesFromTheSettings) {
    settings::loadText(R"({"ads": {"promoSupertractor": "https://store.example/tractor",
                                    "promoCycle": "file:///etc/passwd",
                                    "promoPolice": "https://store.example/a b"}})");
    enter("MainMenu");
    frames(1);
    // The buttons as the scene binds them.
    struct Row {
        const char* op;
        const char* key;
        bool opens;
    };
    const Row rows[] = {
        {"ADSAlternate.supertractor", "promoSupertractor", true},
        {"ADSAlternate.cycle", "promoCycle", false},    // not a web address
        {"ADSAlternate.police", "promoPolice", false},  // a blank inside
        {"ADSAlternate.plan", "promoPlan", false},      // not set
    };
    for (const Row& r : rows) {
        // Without clearing, the tractor page opened by the first row would still be found when the
        // refused rows are checked.
        log.clear();
        ASSERT_TRUE((OpBinding{&alternate->object(), r.op, {}}).invoke()) << r.op;
        EXPECT_EQ(log.contains("device: would open https://store.example/tractor"), r.opens) << r.key;
        // A refused button must leave a log line naming its setting, and an opened one must not.
        EXPECT_EQ(log.contains(std::string("ads.") + r.key), !r.opens) << r.key;
    }
}

}  // namespace
}  // namespace glb::test
