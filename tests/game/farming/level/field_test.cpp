// Field work: the piece counters (with a tool really driven over a row of
// pieces), their texts and thresholds, the stubble a cut crop leaves, the
// completion triggers, the ground texture per level and the ground painter.
#include <cmath>

#include "engine/physics/physics.h"
#include "game/farming/field_work.h"
#include "tests/game/farming/level/level_fixture.h"

namespace glb::test {
namespace {

// Drives farm components in small scenes built from code and checks what they leave behind in
// their own fields, the progress text, the scene and the saved prefs. A test passes a builder to
// play(), which enters the farm scene and runs its first frame. Most then move a kinematic tool
// with toolTo(), whose frames let the physics deliver the contacts. The tool pointer is shared and
// must be set by field() or the builder before toolTo() is called. Two prefs carry the outcome
// between components: completeBG at 10 means the work was reported complete, and faileddd at 10
// means the time ran out.
class FieldWork : public FarmPhysicsTest {
protected:
    // A tool with a trigger volume on a kinematic body, carrying counter T,
    // and `pieces` pieces tagged `tag` in a row along +x, one metre apart.
    template <class T>
    T* field(Scene& s, const char* tag, int pieces) {
        // The row starts at x = 2, so the tool, which is created at the origin, touches nothing
        // until a test moves it.
        for (int i = 0; i < pieces; ++i) {
            SceneObject& p = s.createObject("Piece" + std::to_string(i));
            p.setTag(tag);
            p.transform().setPosition({float(i + 2), 0, 0});
            p.addComponent<BoxCollider>()->setSize({0.2f, 0.2f, 0.2f});
        }
        tool = &s.createObject("Tool");
        tool->addComponent<RigidBody>()->setKinematic(true);
        auto* box = tool->addComponent<BoxCollider>();
        box->setTrigger(true);
        // Half widths of 0.25 and 0.1 make contact within 0.35 of a piece's centre. With pieces
        // one metre apart, a tool standing on one piece cannot touch its neighbour.
        box->setSize({0.5f, 0.5f, 0.5f});
        T* counter = tool->addComponent<T>();
        counter->progressText = text(s, "Progress");
        return counter;
    }
    // Moves the tool to x and lets the physics see it.
    void toolTo(float x) {
        // The tool jumps rather than sweeps, so pieces between the old and the new x are not
        // touched. A test has to name each stop it wants counted.
        tool->transform().setPosition({x, 0, 0});
        frames(2);
    }
    // Null until a builder creates the tool; toolTo() uses it without a check.
    SceneObject* tool = nullptr;
};

TEST_F(FieldWork, PloughPiecesAreCountedOnceAndStayInSight) {
    PloughCounter* spray = nullptr;
    play(1, 2, [&](Scene& s) { spray = field<PloughCounter>(s, "plough", 3); });
    // Pieces 0 and 1 are visited twice and the last stop is clear of the row. Five contacts with
    // three pieces must still give a count of 3.
    for (float x : {2.f, 3.f, 2.f, 3.f, 4.f, 10.f}) toolTo(x);
    EXPECT_EQ(spray->count, 3.f);
    EXPECT_EQ(prefs::get(keys::fasalkatti), 3.f);
    EXPECT_NE(scene().findByName("Piece0"), nullptr);
    // The piece stays in the scene with its collider off, which is what keeps a second pass from
    // counting it again.
    EXPECT_FALSE(scene().findByName("Piece0")->getComponent<BoxCollider>()->enabled());
    EXPECT_EQ(spray->progressText->text, "1 % Done !");
}

TEST_F(FieldWork, CropPiecesAreTakenAndOtherTagsIgnored) {
    CropCounter* crop = nullptr;
    play(1, 3, [&](Scene& s) {
        crop = field<CropCounter>(s, "fasal", 2);
        SceneObject& other = s.createObject("Stone");
        other.setTag("plough");
        other.transform().setPosition({6, 0, 0});
        // The stone lies on the tool's path but carries the plough tag, so the crop counter must
        // neither count nor remove it.
        other.addComponent<BoxCollider>();
    });
    for (float x : {2.f, 3.f, 6.f}) toolTo(x);
    EXPECT_EQ(crop->count, 2.f);
    // The lookup also returns objects that are switched off, as the stubble test relies on, so
    // null here means the piece was destroyed and not merely hidden.
    EXPECT_EQ(scene().findByName("Piece0"), nullptr);
    EXPECT_NE(scene().findByName("Stone"), nullptr);
    EXPECT_EQ(crop->progressText->text, "1% Done !");
}

TEST_F(FieldWork, ACutCropPieceLeavesItsStubbleInItsPlace) {
    CropCounter* crop = nullptr;
    play(1, 3, [&](Scene& s) {
        crop = field<CropCounter>(s, "fasal", 2);
        SceneObject& row = s.createObject("Wheat");
        // The pieces get a common parent so that the test can see where the stubble is hung once
        // its own parent is gone.
        for (const char* name : {"Piece0", "Piece1"}) s.findByName(name)->setParent(&row);
        // Piece0's stubble lies on the soil, its rows turned along x, off while the crop stands.
        SceneObject& stubble = s.createObject("Stubble");
        stubble.setParent(s.findByName("Piece0"), false);
        stubble.transform().setLocalPosition({0, 0.02f, 0});
        // A quarter turn about y points the stubble's forward axis along x. A cut that reset the
        // rotation would leave it along z and fail the check below.
        stubble.transform().setLocalEulerAngles({0, 90, 0});
        stubble.setActive(false);
    });
    frames(1);
    EXPECT_FALSE(scene().findByName("Stubble")->activeInHierarchy());
    toolTo(2);
    EXPECT_EQ(scene().findByName("Piece0"), nullptr);
    SceneObject* left = scene().findByName("Stubble");
    ASSERT_NE(left, nullptr) << "the stubble went with its piece";
    EXPECT_TRUE(left->activeInHierarchy());
    // The stubble moves up to the parent of the cut piece. Left under the piece, it would be
    // destroyed along with it.
    EXPECT_EQ(left->parent(), scene().findByName("Wheat"));
    // Piece0 stood at x = 2 and the stubble 0.02 above it, so its world position must survive the
    // change of parent.
    EXPECT_LT(distance(left->transform().position(), Vec3(2, 0.02f, 0)), 1e-4f);
    EXPECT_GT(std::abs(left->transform().forward().x), 0.999f);
    // A piece without stubble just goes; the count is the counter's as ever.
    toolTo(3);
    EXPECT_EQ(scene().findByName("Piece1"), nullptr);
    EXPECT_EQ(crop->count, 2.f);
    // Two pieces went and one stubble came up, so one child remains; Piece1 had nothing to leave.
    EXPECT_EQ(scene().findByName("Wheat")->childCount(), 1);
}

// The texts and thresholds from the count alone.
struct CountCase {
    int counter;  // 0 plough, 1 crop, 2 hall
    float count;
    const char* text;
    // Whether this count makes the counter write 10 to completeBG.
    bool completes;
};

class Counting : public FieldWork, public ::testing::WithParamInterface<CountCase> {};

// The field has no pieces, so the count changes only where the test sets it. It is set after
// play(), and the following frame must turn it into text and, past the threshold, into a report.
TEST_P(Counting, TextAndThreshold) {
    const CountCase& k = GetParam();
    PieceCounter* counter = nullptr;
    play(1, 2, [&](Scene& s) {
        if (k.counter == 0) counter = field<PloughCounter>(s, "plough", 0);
        if (k.counter == 1) counter = field<CropCounter>(s, "fasal", 0);
        if (k.counter == 2) counter = field<SoilCubeCounter>(s, "CubeCollider", 0);
    });
    counter->count = k.count;
    frames(1);
    EXPECT_EQ(counter->progressText->text, k.text);
    EXPECT_EQ(prefs::get(keys::completeBG) == 10, k.completes);
    // The plough counter also disarms at 217, but without writing completeBG, so for it a spent
    // threshold does not mean a report.
    EXPECT_EQ(counter->thresholdArmed, !(k.completes || (k.counter == 0 && k.count >= 217)));
    if (!k.completes) return;
    // Reported once.
    prefs::set(keys::completeBG, 20);
    // The pref is overwritten with 20 and the count raised again, so a counter that reported a
    // second time would put the 10 back.
    counter->count += 1;
    frames(2);
    EXPECT_EQ(prefs::get(keys::completeBG), 20);
}

// The crop and hall percentages are out of 176 pieces: 22 / 176 is 12.5, shown as 12, and 154 /
// 176 is 87.5, shown as 88. The neighbouring counts pin the thresholds: the crop reports at 167
// (94.9, shown as 95) but not at 166, and the hall at 149 (84.7, shown as 85) but not at 148. The
// space before the percent sign differs between counters and is compared exactly.
INSTANTIATE_TEST_SUITE_P(Counters, Counting,
                         ::testing::Values(CountCase{1, 22, "12% Done !", false},   // 12.5 rounds to even
                                           CountCase{1, 66, "38% Done !", false},   // 37.5
                                           CountCase{2, 154, "88 % Done !", true},  // 87.5
                                           CountCase{1, 166, "94% Done !", false},
                                           CountCase{1, 167, "95% Done !", true},
                                           CountCase{2, 148, "84 % Done !", false},
                                           CountCase{2, 149, "85 % Done !", true},
                                           CountCase{0, 216, "98 % Done !", false},
                                           CountCase{0, 217, "99 % Done !", false}));  // no report of its own

TEST_F(FieldWork, AfterTheTimeOutCountersNeitherWriteNorReport) {
    CropCounter* crop = nullptr;
    play(1, 3, [&](Scene& s) { crop = field<CropCounter>(s, "fasal", 1); });
    crop->count = 100;
    frames(1);
    EXPECT_EQ(crop->progressText->text, "57% Done !");
    // The time-out is set before the count passes 167 and before another frame runs. In the other
    // order the counter could report first and the test would prove nothing.
    prefs::set(keys::faileddd, 10);
    crop->count = 170;
    toolTo(2);
    EXPECT_EQ(crop->count, 171.f);  // still counted
    EXPECT_EQ(crop->progressText->text, "57% Done !");
    EXPECT_NE(prefs::get(keys::completeBG), 10);
    // The threshold is not used up by a count that was reached too late.
    EXPECT_TRUE(crop->thresholdArmed);
}

TEST_F(FieldWork, SoilParticlesStartAtTheBorderAndStayOn) {
    SoilParticles* khet = nullptr;
    std::vector<ParticleSystem*> systems;
    play(1, 2, [&](Scene& s) {
        SceneObject& border = s.createObject("Border");
        border.setTag("khetBorder");
        border.transform().setPosition({3, 0, 0});
        border.addComponent<BoxCollider>();
        tool = &s.createObject("Tool");
        tool->addComponent<RigidBody>()->setKinematic(true);
        tool->addComponent<BoxCollider>()->setTrigger(true);
        khet = tool->addComponent<SoilParticles>();
        for (int i = 0; i < SoilParticles::kSystems; ++i) {
            systems.push_back(s.createObject("Soil" + std::to_string(i)).addComponent<ParticleSystem>());
            // The component gets its own references, while the local vector keeps plain pointers
            // to the same systems for the checks.
            khet->systems.emplace_back(systems.back());
        }
    });
    for (ParticleSystem* p : systems) EXPECT_FALSE(p->emission);
    toolTo(3);
    // Leaving the border must not switch the soil off again.
    toolTo(20);
    for (ParticleSystem* p : systems) EXPECT_TRUE(p->emission);
}

TEST_F(FieldWork, TheHallTriggerReportsOnceAndNotAfterTheTimeOut) {
    CheckPointFinish* t = nullptr;
    play(1, 2, [&](Scene& s) {
        // Two checkpoints give two separate contacts: the one at x = 3 is met during the time-out,
        // the one at x = 6 after it is lifted.
        for (int i = 0; i < 2; ++i) {
            SceneObject& c = s.createObject("Check" + std::to_string(i));
            c.setTag("CheckPoint");
            c.transform().setPosition({float(3 + 3 * i), 0, 0});
            c.addComponent<BoxCollider>();
        }
        tool = &s.createObject("Tool");
        tool->addComponent<RigidBody>()->setKinematic(true);
        tool->addComponent<BoxCollider>()->setTrigger(true);
        t = tool->addComponent<CheckPointFinish>();
    });
    prefs::set(keys::faileddd, 10);
    toolTo(3);
    EXPECT_NE(prefs::get(keys::completeBG), 10);
    // A contact refused because of the time-out must leave the trigger armed, or the second
    // checkpoint could not report.
    EXPECT_TRUE(t->finishArmed);
    prefs::set(keys::faileddd, 20);
    toolTo(6);
    EXPECT_EQ(prefs::get(keys::completeBG), 10);
    EXPECT_FALSE(t->finishArmed);
}

TEST(FieldLook, TextureSlotByPositionInTheBlockOf14) {
    // Levels repeat in blocks of 14, so 15 and 16 give the slots of 1 and 2. Level 19 is the fifth
    // of its block and has no slot, like 5; level 0 has none either.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 1}, {4, 3}, {5, -1}, {14, -1}, {15, 0}, {16, 1}, {19, -1}, {0, -1}};
    for (auto [level, slot] : cases) EXPECT_EQ(FieldLook::slotOf(level), slot) << level;
}

TEST_F(FieldWork, TheFieldLookChangesTheSharedMaterial) {
    auto a = Texture::create(2, 2), b = Texture::create(2, 2);
    MeshRenderer *ground = nullptr, *other = nullptr;
    auto shared = std::make_shared<Material>();
    // Level 16 is the second of its block, so slot 1 and texture b apply; texture a in slot 0
    // would expose a wrong slot.
    play(1, 16, [&](Scene& s) {
        ground = s.createObject("Ground").addComponent<MeshRenderer>();
        other = s.createObject("OtherField").addComponent<MeshRenderer>();
        ground->setSharedMaterial(shared);
        other->setSharedMaterial(shared);
        auto* look = ground->object().addComponent<FieldLook>();
        look->levelTextures.resize(4);
        look->levelTextures[0].ptr = a;
        look->levelTextures[1].ptr = b;
    });
    // Read through the other renderer, which has no FieldLook: the texture must be set on the
    // shared material itself, not on a copy made for the ground.
    EXPECT_EQ(other->sharedMaterial()->getTexture("_MainTex"), b);
}

TEST(GroundPainter, TintsTheLevelsAndMarksTheHitPoint) {
    auto tex = Texture::create(8, 8, Color32{200, 100, 0, 128}, true);
    ASSERT_GE(tex->mipCount(), 3);
    ASSERT_TRUE(GroundPainter::paint(*tex, 2, {0.5f, 0.25f}));
    // The hit (0.5, 0.25) on 8 by 8 pixels is pixel (4, 2), painted opaque black.
    EXPECT_EQ(tex->getPixel(4, 2), (Color32{0, 0, 0, 255}));
    // The values fit a blend of 0.33 towards opaque black: 200 * 0.67 = 134, 100 * 0.67 = 67, and
    // alpha 128 * 0.67 + 255 * 0.33 is about 170.
    EXPECT_EQ(tex->getPixel(0, 0), (Color32{134, 67, 0, 170}));
    EXPECT_EQ(tex->getPixel(0, 0, 1), (Color32{134, 67, 0, 170}));
    EXPECT_EQ(tex->getPixel(0, 0, 2), (Color32{200, 100, 0, 128}));  // beyond mipmapCount
    // A count of 0 tints no level but still marks the hit, so pixel (1, 1) keeps the colour of the
    // single earlier tint.
    ASSERT_TRUE(GroundPainter::paint(*tex, 0, {0.f, 0.f}));
    EXPECT_EQ(tex->getPixel(1, 1), (Color32{134, 67, 0, 170}));
    EXPECT_EQ(tex->getPixel(0, 0), (Color32{0, 0, 0, 255}));

    LogCapture log;
    auto small = Texture::create(4, 4);
    EXPECT_FALSE(GroundPainter::paint(*small, 2, {0, 0}));  // a texture without mips
    EXPECT_FALSE(GroundPainter::paint(*tex, 4, {0, 0}));
    // Each refused call logs one message naming the parameter.
    EXPECT_EQ(log.count("mipmapCount"), 2);
}

TEST_F(FieldWork, TheFinishOfTheSecondMenuRaisesTheSingleSlotOnce) {
    TractorFinish* finish = nullptr;
    SceneObject* success = nullptr;
    prefs::set(keys::levelselect, 3);
    prefs::set(keys::levels, 3);
    play(1, 1, [&](Scene& s) {
        success = &s.createObject("Success");
        SceneObject& light = s.createObject("Finish");
        light.transform().setPosition({3, 0, 0});
        // Here the finish holds the trigger volume and the component, and the tractor brings the
        // moving body.
        light.addComponent<BoxCollider>()->setTrigger(true);
        finish = light.addComponent<TractorFinish>();
        finish->successPanel = success;
        tool = &s.createObject("Tractor");
        tool->setTag("Tractor");
        tool->addComponent<RigidBody>()->setKinematic(true);
        tool->addComponent<BoxCollider>();
    });
    // The panel is created switched on, so the finish must have hidden it in the first frame.
    EXPECT_FALSE(on(success));
    toolTo(3);
    EXPECT_TRUE(on(success));
    EXPECT_FLOAT_EQ(Time::timeScale(), TractorFinish::kPausedScale);
    EXPECT_EQ(prefs::get(keys::Completedscore), 2);
    EXPECT_EQ(prefs::get(keys::levels), 3);
    finish->continueToMenu();
    // The time scale is global and would carry the pause into the menu, so continuing has to
    // restore it.
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(prefs::get(keys::succcessful), 10);
    EXPECT_GE(runUntilScene(scenes::SecondMainMenu, 3), 0);
}

TEST_F(FieldWork, ThePainterAndThePieceRemoverLookStraightDown) {
    auto tex = Texture::create(4, 4, Color32{255, 255, 255, 255}, true);
    SceneObject *piece = nullptr, *soil = nullptr;
    play(1, 2, [&](Scene& s) {
        soil = &s.createObject("Soil");
        soil->transform().setPosition({0, -5, 0});
        soil->addComponent<BoxCollider>();
        auto* r = soil->addComponent<MeshRenderer>();
        r->setSharedMaterial(std::make_shared<Material>());
        r->sharedMaterial()->setTexture("_MainTex", tex);
        // With a count of 1 only the full-size level is tinted, which the untouched pixel in level
        // 1 confirms below.
        s.createObject("Painter").addComponent<GroundPainter>()->mipmapCount = 1;

        piece = &s.createObject("Piece");
        piece->setTag("plough");
        piece->transform().setPosition({10, -1, 0});
        piece->addComponent<BoxCollider>();
        SceneObject& remover = s.createObject("Remover");
        remover.transform().setPosition({10, 0, 0});
        remover.addComponent<PieceRemover>();
    });
    frames(2);
    // A box has no texture coordinates: the hit reads (0, 0).
    EXPECT_EQ(tex->getPixel(0, 0), (Color32{0, 0, 0, 255}));
    // Away from the mark, at least two tints must have built up over the frames: 255 * 0.67 * 0.67
    // is about 114.5, with 1 allowed for rounding.
    EXPECT_LT(tex->getPixel(2, 2).r, 255 * 0.67f * 0.67f + 1);
    EXPECT_EQ(tex->getPixel(0, 0, 1), (Color32{255, 255, 255, 255}));
    EXPECT_EQ(scene().findByName("Piece"), nullptr);
    EXPECT_NE(scene().findByName("Soil"), nullptr);  // not a piece
}

TEST_F(FieldWork, HintsGoAfterFiveSecondsAndMarkersWhenDrivenOver) {
    SceneObject *hint = nullptr, *marker = nullptr;
    play(1, 2, [&](Scene& s) {
        hint = &s.createObject("Hand");
        hint->addComponent<TimedHint>();
        marker = &s.createObject("Marker");
        marker->transform().setPosition({3, 0, 0});
        marker->addComponent<BoxCollider>()->setTrigger(true);
        marker->addComponent<DestroyOnContact>();
        tool = &s.createObject("Vehicle");
        tool->setTag("Player");
        tool->addComponent<RigidBody>()->setKinematic(true);
        tool->addComponent<BoxCollider>();
    });
    // play() already ran one frame, so the checks fall at 299 and 301 frames, on either side of
    // five seconds at 60 frames a second.
    frames(298);
    EXPECT_TRUE(hint->activeSelf());
    frames(2);
    EXPECT_FALSE(hint->activeSelf());
    toolTo(3);
    EXPECT_EQ(scene().findByName("Marker"), nullptr);
}

TEST_F(FieldWork, PouringShrinksTheHeapHoldsTheTractorAndReleasesThePlayerAtTheEnd) {
    TrolleyPour* pour = nullptr;
    ParticleSystem* heap = nullptr;
    SceneObject *done = nullptr, *trolley = nullptr;
    RigidBody *tractor = nullptr, *player = nullptr;
    play(1, 2, [&](Scene& s) {
        done = &s.createObject("Done");
        heap = s.createObject("Daany").addComponent<ParticleSystem>();
        heap->startSizeMultiplier = 0.45f;
        tractor = s.createObject("Tractor").addComponent<RigidBody>();
        player = s.createObject("Player").addComponent<RigidBody>();
        // The player starts frozen, so finding no constraints at the end shows a real release.
        player->freezeAll();
        trolley = &s.createObject("Trolley");
        trolley->setTag("troly");
        pour = s.createObject("Pour").addComponent<TrolleyPour>();
        // Only the panel is handed over. The pour reaches the heap, the tractor and the player in
        // the scene by itself, so their set-up here matters to it.
        pour->pourDone = done;
    });
    EXPECT_FALSE(on(done));
    SceneObject& ground = scene().createObject("Ground");
    pour->onParticleHit(ground);
    // A particle landing on something other than the trolley must not shrink the heap.
    EXPECT_FLOAT_EQ(heap->startSizeMultiplier, 0.45f);
    pour->onParticleHit(*trolley);
    // Each hit on the trolley takes 0.1 off the size, from 0.45 to 0.35, 0.25 and 0.15; the pour
    // ends between the last two.
    EXPECT_NEAR(heap->startSizeMultiplier, 0.35f, 1e-5);
    frames(13);  // 0.2 s
    EXPECT_EQ(tractor->constraints(), RigidbodyConstraints::FreezeAll);
    EXPECT_EQ(player->constraints(), RigidbodyConstraints::FreezeAll);
    pour->onParticleHit(*trolley);  // 0.25: still pouring
    EXPECT_FALSE(on(done));
    pour->onParticleHit(*trolley);  // 0.15: done
    EXPECT_TRUE(on(done));
    // The panel shows within the hit itself, while the release of the player is checked after one
    // more frame.
    frames(1);
    EXPECT_EQ(player->constraints(), RigidbodyConstraints::None);
}

}  // namespace
}  // namespace glb::test
