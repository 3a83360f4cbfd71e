// Checkpoints, the marker and test zones and the mission props, with the
// physics stepping the scene and aeroplanes moved through the volumes.
#include "engine/render/renderer.h"
#include "game/flight/missions/mission_zones.h"
#include "tests/game/flight_missions/missions_fixture.h"

namespace glb::test {
namespace {

class MissionZones : public MissionTest {
protected:
    // Every test starts with the named clips installed, because sounds() can only count "ring" or
    // "boom" once a sound player has clips of those names to play.
    MissionZones() { missionSoundPlayer(); }
    // Moves an aeroplane to `at` and runs the frames that let the physics see it.
    void moveTo(SceneObject& plane, Vec3 at, int settle = 3) {
        plane.transform().setPosition(at);
        frames(settle);
    }
};

TEST_F(MissionZones, ThreeOfSevenCheckpointsCountPayAndAreGone) {
    SceneObject* plane = nullptr;
    SceneObject* rings = nullptr;
    std::vector<SceneObject*> checkpoints;
    fly(2, [&](Scene& s) {
        for (int i = 0; i < 7; ++i) {
            // Checkpoint i stands at z = 100 * (i + 1), so number 2 is at 300. The default zone is
            // 10 deep and reaches 5 units either side of its centre, which leaves wide gaps
            // between neighbours.
            Checkpoint& c = zone<Checkpoint>(s, "Ring" + std::to_string(i), {0, 50, 100.f * (i + 1)});
            c.object().setTag("CheckPoint");
            checkpoints.push_back(&c.object());
        }
        // The particles start switched off, so finding them on at the end shows that a checkpoint
        // did it.
        rings = &panel(s, "RingParticles", nullptr, false);
        s.createObject("Camera").addComponent<RingParticles>()->ringparticles = rings;
        plane = &aeroplane(s, "Plane", "Playertest", {0, 50, 0});
    });
    prefs::set(keys::CheckPointraward, 200);  // left from earlier missions: never reset
    for (int i : {0, 2, 5}) {
        moveTo(*plane, {0, 50, 100.f * (i + 1)});
        // 50 units on, the plane is clear of this ring and still 50 short of the next. The physics
        // therefore sees it leave, and the move back would be a second entry if the ring were
        // still there.
        moveTo(*plane, {0, 50, 100.f * (i + 1) + 50});
        // Flying back through a passed checkpoint counts nothing.
        moveTo(*plane, {0, 50, 100.f * (i + 1)});
    }
    EXPECT_EQ(prefs::get(keys::CheckPointCounter), 3);
    // 200 carried in plus 3 checkpoints at 100 each makes 500; a total that was reset on entry
    // would show 300.
    EXPECT_EQ(prefs::get(keys::CheckPointraward), 500);
    EXPECT_EQ(sounds("ring"), 3);
    // Passed checkpoints are switched off rather than destroyed, which is why the stored pointers
    // can still be read here. The tag search below then finds only the 4 that remain.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(on(checkpoints[i]), i != 0 && i != 2 && i != 5) << "checkpoint " << i;
    EXPECT_EQ(scene().findAllWithTag("CheckPoint").size(), 4u);
    EXPECT_TRUE(on(rings)) << "the ring particles came on and stay";
    EXPECT_EQ(prefs::get(keys::cam_particle), "no");
}

TEST_F(MissionZones, OnlyThePlayersFirstAeroplaneThroughACheckpointCounts) {
    SceneObject *plane = nullptr, *second = nullptr, *opponent = nullptr;
    fly(4, [&](Scene& s) {
        zone<Checkpoint>(s, "Ring", {0, 50, 100}).object().setTag("CheckPoint");
        plane = &aeroplane(s, "Plane", "Playertest", {0, 50, 0});
        second = &aeroplane(s, "Wingman", "Playertest", {20, 50, 0});
        opponent = &aeroplane(s, "Opponent", "secondplayer", {-20, 50, 0});
    });
    // The opponent alone does not count; then both of the player's in one step.
    moveTo(*opponent, {0, 50, 100});
    EXPECT_EQ(prefs::get(keys::CheckPointCounter), 0);
    // Both aeroplanes are placed before any frame runs, so the same physics step finds them
    // inside. Moving them with moveTo() would let the first one settle alone and would not test
    // the tie.
    plane->transform().setPosition({1, 50, 100});
    second->transform().setPosition({-1, 50, 100});
    frames(3);
    // Two entries in one step must still count once and pay once, with a single sound.
    EXPECT_EQ(prefs::get(keys::CheckPointCounter), 1);
    EXPECT_EQ(prefs::get(keys::CheckPointraward), 100);
    EXPECT_EQ(sounds("ring"), 1);
}

TEST_F(MissionZones, TheBombLeavesItsExplosionOnAnEnemyAndIsGone) {
    SceneObject *bomb = nullptr, *blast = nullptr;
    fly(8, [&](Scene& s) {
        // The post stays at the origin, and its box reaches 10 units out in x and z, so a bomb
        // released above (2, 3) lands on it.
        SceneObject& post = s.createObject("Checkpost");
        post.setTag("enemy");
        post.addComponent<BoxCollider>()->setSize({20, 2, 20});
        // The explosion is created under templates(), apart from the scene's own objects, and the
        // bomb is given it as the thing to leave behind.
        blast = &s.createObject("Blast", &s.templates());
        bomb = &s.createObject("Bomb");
        bomb->transform().setPosition({2, 10, 3});
        bomb->addComponent<BoxCollider>()->setSize({0.5f, 0.5f, 0.5f});
        bomb->addComponent<RigidBody>();
        bomb->addComponent<Bomb>()->bomb = blast;
    });
    // The Ref turns null when the bomb is destroyed, so it can end the loop; the raw pointer would
    // dangle. The limit of 3 * 60 = 180 frames stops the test if the bomb never hits.
    Ref<SceneObject> dropped(bomb);
    Vec3 last;
    for (int i = 0; i < 3 * kSecond && dropped; ++i) {
        // Read before the frame runs, so after the loop it holds the position one frame before the
        // bomb went. The half unit allowed below covers that last stretch of fall.
        last = dropped->transform().position();
        frames(1);
    }
    ASSERT_FALSE(dropped) << "the bomb is gone";
    std::vector<SceneObject*> copies;
    for (SceneObject* o : scene().allObjects())
        if (o->name() == "Blast") copies.push_back(o);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(copies[0]->activeInHierarchy());
    EXPECT_LT(distance(copies[0]->transform().position(), last), 0.5f) << "where the bomb hit";
    // The post is 2 high and centred on 0, so its top is at 1; half of the 0.5 bomb puts the
    // centre at 1.25.
    EXPECT_NEAR(copies[0]->transform().position().y, 1.25f, 0.3f);
}

TEST_F(MissionZones, AWreckPartFliesOffSpinningForTwoSeconds) {
    SceneObject* part = nullptr;
    fly(8, [&](Scene& s) {
        // Created inactive so that the part does nothing during the first frame and the test
        // chooses when it flies off.
        part = &panel(s, "Funnel", nullptr, false);
        part->transform().setPosition({0, 20, 0});
        part->addComponent<WreckPart>();
    });
    EXPECT_EQ(part->getComponent<RigidBody>(), nullptr) << "no body before it is switched on";
    // Switching the part on does its set-up at once: body, collider, force and sound are all
    // checked before another frame runs.
    part->setActive(true);
    auto* wreck = part->getComponent<WreckPart>();
    RigidBody* body = part->getComponent<RigidBody>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->mass(), 5.f);
    EXPECT_NE(part->getComponent<BoxCollider>(), nullptr);
    EXPECT_GE(wreck->forseint, 40);
    EXPECT_LE(wreck->forseint, 79);
    EXPECT_EQ(sounds("boom"), 1);
    const Quat r0 = part->transform().rotation();
    frames(10);
    const Vec3 p = part->transform().position();
    EXPECT_GT(p.x, 1.f) << "thrown sideways";
    EXPECT_GT(p.y, 20.f) << "and up";
    EXPECT_GT(angleBetween(r0, part->transform().rotation()), 25.f);
    // With the 10 frames above this makes 130, just past the 120 that two seconds take.
    frames(2 * kSecond);
    EXPECT_FALSE(wreck->onetimee);
    const Quat r1 = part->transform().rotation();
    frames(5);
    // The spin turned the part more than 25 degrees in 10 frames, so under 3 degrees in 5 frames
    // means it has ended. The next check shows that the body itself still moves.
    EXPECT_LT(angleBetween(r1, part->transform().rotation()), 3.f) << "the spin stopped; the body flies on";
    EXPECT_GT(part->transform().position().x, p.x);
}

TEST_F(MissionZones, TheHomingObjectClosesInAtFiveUnitsAFrameAndGoesThreeSecondsAfterArriving) {
    SceneObject *demo = nullptr, *player = nullptr;
    fly(6, [&](Scene& s) {
        player = &s.createObject("Plane");
        player->setTag("Player");
        player->transform().setPosition({0, 0, 100});
        demo = &s.createObject("Demo");
        demo->addComponent<HomingIntroObject>();
    });
    // Started at the origin, one frame has run.
    EXPECT_NEAR(demo->transform().position().z, 5.f, 1e-4);
    // 1 + 17 = 18 frames at 5 units each give z = 90, exactly 10 short of the player at 100.
    frames(17);  // 90 units from the start: within 10
    EXPECT_NEAR(demo->transform().position().z, 90.f, 1e-3);
    frames(1);
    EXPECT_NEAR(demo->transform().position().z, 90.f, 1e-3) << "stops once within 10 units";
    EXPECT_FALSE(demo->getComponent<HomingIntroObject>()->enabled());
    Ref<SceneObject> gone(demo);
    // 178 frames stop just short of three seconds and the object must still exist; the next two
    // carry it over the limit.
    frames(3 * kSecond - 2);
    EXPECT_TRUE(gone);
    frames(2);
    EXPECT_FALSE(gone);
}

TEST_F(MissionZones, TheTestZoneTurnsGreenForThePlayerAndSoundsForAnything) {
    MeshRenderer* sprite = nullptr;
    AudioSource* source = nullptr;
    SceneObject *plane = nullptr, *other = nullptr;
    fly(1, [&](Scene& s) {
        TestZone& z = zone<TestZone>(s, "TestZone", {0, 0, 50});
        sprite = s.createObject("Sprite").addComponent<MeshRenderer>();
        z.sprite = sprite;
        source = z.object().addComponent<AudioSource>();
        // With playOnAwake off, the source can only be playing because the zone started it.
        source->playOnAwake = false;
        z.planesource = source;
        // 22050 samples at 22050 Hz last one second, so the clip is still sounding when it is
        // checked three frames after the entry.
        z.planeairportnear.ptr = AudioClip::fromSamples("airport", 22050, 1, std::vector<int16_t>(22050, 1000));
        MarkerZone& m = zone<MarkerZone>(s, "Marker", {0, 0, 50});
        // Red starts off and green on, the reverse of what is expected after the first frame, so
        // the checks prove that the marker set both.
        m.Redobject = &panel(s, "Red", nullptr, false);
        m.greenobject = &panel(s, "Green");
        plane = &aeroplane(s, "Plane", "Playertest", {0, 0, 0});
        other = &aeroplane(s, "Bird", "Untagged", {0, 0, -30});
    });
    EXPECT_EQ(sprite->color, (Color{1, 0, 0, 1}));
    EXPECT_TRUE(on(scene().find("/Red")));
    EXPECT_FALSE(on(scene().find("/Green")));
    other->transform().setPosition({0, 0, 50});
    frames(3);
    EXPECT_TRUE(source->isPlaying()) << "anything entering sounds the airport";
    EXPECT_EQ(sprite->color, (Color{1, 0, 0, 1}));
    plane->transform().setPosition({0, 0, 50});
    frames(3);
    EXPECT_EQ(sprite->color, (Color{0, 1, 0, 1}));
    // The bird and the plane have both entered by now, yet each message appears once.
    EXPECT_EQ(log.count("triger is enter"), 1);
    EXPECT_EQ(log.count("Player enter in trigger"), 1);
    plane->transform().setPosition({0, 0, 0});
    frames(3);
    // Only the plane has left; the bird is still inside, so one exit of each kind is expected.
    EXPECT_EQ(log.count("Player exit"), 1);
    EXPECT_EQ(log.count("Exit"), 1);
}

}  // namespace
}  // namespace glb::test
