// Farm characters and props: the walking timetables and touches, the runner,
// the checkpoint that reveals an object, and the spawners.
#include <cmath>

#include "engine/physics/physics.h"
#include "game/farming/props_characters.h"
#include "tests/game/farming/level/level_fixture.h"

namespace glb::test {
namespace {

// The angle runs from +z towards +x. atan2 returns -180 to 180, so negative results are moved up
// by 360: a forward of (-1, 0, 0) gives -90 and reads as 270, which lets the tests compare
// headings above 180.
float heading(const SceneObject& o) {
    const Vec3 f = o.transform().forward();
    float deg = std::atan2(f.x, f.z) * 180.f / 3.14159265f;
    return deg < 0 ? deg + 360.f : deg;
}

class Characters : public FarmPhysicsTest {
protected:
    // Call this from the scene builder passed to play(). It leaves the object and its animator in
    // the fixture's fields for later checks and returns the component. The animator and yRotation
    // are set by hand, as a scene file would set them.
    template <class T>
    T* character(Scene& s, float yRotation) {
        walker = &s.createObject("Walker");
        walker->addComponent<CharacterController>();
        anim = walker->addComponent<Animator>();
        T* c = walker->addComponent<T>();
        c->animator = anim;
        c->yRotation = yRotation;
        return c;
    }
    SceneObject* walker = nullptr;
    Animator* anim = nullptr;
};

TEST_F(Characters, TheWideWalkerTurns15DegreesEvery2SecondsAndClosesItsPath) {
    CircleWalker* c = nullptr;
    play(1, 1, [&](Scene& s) { c = character<CircleWalker>(s, 30); });
    frames(120);  // 2 s after its start
    EXPECT_NEAR(heading(*walker), 30.f, 1e-3);
    const Vec3 corner = walker->transform().position();
    // Two seconds at 10 units a second make 20 units. The tolerance of 0.5 is three frames of
    // walking.
    EXPECT_NEAR(length(corner), 20.f, 0.5f);  // walked 2 s at 10 units/s
    frames(120);
    EXPECT_NEAR(heading(*walker), 45.f, 1e-3);
    // Twenty-three more turns of 15 degrees bring 45 to 390, which is 30 again. Equal sides and
    // equal turns form a closed polygon of 24 sides, so the walker must also be back at the corner
    // noted earlier.
    frames(120 * 23);
    EXPECT_NEAR(heading(*walker), 30.f, 1e-2);  // 24 turns: a full circle
    const Vec3 back = walker->transform().position();
    EXPECT_NEAR(distance(back, corner), 0.f, 0.5f);
    EXPECT_EQ(anim->getInteger("chara"), 0);
}

TEST_F(Characters, ATouchSlowsTheWalkerWhileItKeepsItsTimetable) {
    CircleWalker* c = nullptr;
    play(1, 1, [&](Scene& s) { c = character<CircleWalker>(s, 0); });
    frames(130);  // past movebacha1
    SceneObject& player = scene().createObject("Vehicle");
    player.setTag("player");
    Collision hit;
    hit.object = &player;
    c->onCollision(hit);
    EXPECT_EQ(c->runSpeed, 5.f);
    EXPECT_EQ(anim->getInteger("chara"), 1);
    // The clock now stands at 250 frames, ten past the second step, and after the next 120 at 370,
    // ten past the third. The ten spare frames keep the checks clear of the frame on which a step
    // runs.
    frames(120);  // movebacha2: still running the touched animation
    EXPECT_EQ(anim->getInteger("chara"), 1);
    frames(120);  // movebacha3
    EXPECT_EQ(anim->getInteger("chara"), 0);
    // The third step resets the animation but not the speed, so a touched walker stays at half its
    // pace.
    EXPECT_EQ(c->runSpeed, 5.f);
    EXPECT_NEAR(heading(*walker), 30.f, 1e-3);

    // Pushing against a tree turns it 2 degrees a hit; other objects do not.
    SceneObject& tree = scene().createObject("Tree");
    tree.setTag("tree");
    SceneObject& fence = scene().createObject("Fence");
    ControllerHit push;
    push.object = &tree;
    c->onControllerHit(push);
    c->onControllerHit(push);
    push.object = &fence;
    c->onControllerHit(push);
    // The timetable left the heading at 30, and two tree hits add 2 degrees each to make 34. The
    // fence, which has no tag set, adds nothing.
    EXPECT_NEAR(heading(*walker), 34.f, 1e-3);
}

TEST_F(Characters, TheBackAndForthWalkerReversesEvery4SecondsFromTheFourth) {
    play(1, 1, [&](Scene& s) { character<PacingWalker>(s, 10); });
    EXPECT_NEAR(heading(*walker), 0.f, 1e-3);  // heading untouched at first
    // Stopping two frames short of 240 and then stepping over it pins the first turn to 4 s. The
    // later turns are half circles: 100 to 280 and back to 100.
    frames(238);
    EXPECT_NEAR(heading(*walker), 0.f, 1e-3);
    frames(2);  // 4 s
    EXPECT_NEAR(heading(*walker), 100.f, 1e-3);
    frames(240);
    EXPECT_NEAR(heading(*walker), 280.f, 1e-3);
    frames(240);
    EXPECT_NEAR(heading(*walker), 100.f, 1e-3);
}

class Props : public FarmTest {};

TEST_F(Props, TheRunnerHeadsForItsSpotAndFleesToSpot1Or2) {
    FleeingRunner* run = nullptr;
    SceneObject* runner = nullptr;
    play(1, 1, [&](Scene& s) {
        runner = &s.createObject("Runner");
        run = runner->addComponent<FleeingRunner>();
        for (int i = 0; i < 3; ++i) {
            SceneObject& spot = s.createObject("Spot" + std::to_string(i));
            spot.transform().setPosition({0, 0, float(100 * (i + 1))});
            run->points.emplace_back(&spot);
        }
    });
    // Ten units at 10 units a second need 60 updates, so the count of 59 relies on one update
    // having run during play().
    frames(59);
    EXPECT_NEAR(runner->transform().position().z, 10.f, 1e-3);  // towards spot 0 at 10 units/s
    SceneObject& player = scene().createObject("Vehicle");
    player.setTag("player");
    Collision hit;
    hit.object = &player;
    bool seen[3] = {};
    for (int i = 0; i < 200; ++i) {
        run->onCollision(hit);
        // The range is asserted before currentSpot is used as an index, so a wrong value ends the
        // test instead of writing outside seen. Repeating the touch 200 times gives both spots the
        // chance to come up.
        ASSERT_GE(run->currentSpot, 1);
        ASSERT_LE(run->currentSpot, 2);
        seen[run->currentSpot] = true;
    }
    EXPECT_TRUE(seen[1] && seen[2]);
}

TEST_F(Props, TheCheckpointRevealsItsObjectEachTimeItIsReached) {
    SceneObject *fire = nullptr, *ladder = nullptr;
    RevealCheckpoint* check = nullptr;
    // This flag carries the message from the checkpoint to the object it reveals. A "yes" left
    // from earlier play must not show the ladder: start-up turns it to "no", entering writes
    // "yes", and the next frame shows the ladder and leaves "nop".
    prefs::set(keys::stairleadder, "yes");
    play(1, 1, [&](Scene& s) {
        fire = &panel(s, "Fire", nullptr, false);
        ladder = &panel(s, "Ladder");
        check = s.createObject("Check").addComponent<RevealCheckpoint>();
        check->marker = fire;
        s.createObject("Leader").addComponent<RevealedObject>()->revealed = ladder;
    });
    EXPECT_TRUE(on(fire));
    EXPECT_FALSE(on(ladder));
    EXPECT_EQ(prefs::get(keys::stairleadder), "no");
    SceneObject& vehicle = scene().createObject("Vehicle");
    vehicle.setTag("Player");
    auto* box = vehicle.addComponent<BoxCollider>();
    check->onTriggerEnter(*box);
    EXPECT_FALSE(on(fire));
    frames(1);
    EXPECT_TRUE(on(ladder));
    EXPECT_EQ(prefs::get(keys::stairleadder), "nop");
    check->onTriggerEnter(*box);
    EXPECT_EQ(prefs::get(keys::stairleadder), "yes");
    frames(1);
    EXPECT_EQ(prefs::get(keys::stairleadder), "nop");
}

TEST_F(Props, TheBombSpawnerCopiesAtOnceAfterASecondAndThenEvery1To3Seconds) {
    TimedSpawner* spawner = nullptr;
    play(1, 1, [&](Scene& s) {
        panel(s, "Bomb", nullptr, false).setTag("bomb");
        SceneObject& o = s.createObject("Spawner");
        o.transform().setPosition({1, 2, 3});
        spawner = o.addComponent<TimedSpawner>();
        spawner->copied = s.findByName("Bomb");
    });
    // The hidden template carries the same tag and is counted too, so one is taken off to leave
    // the copies.
    auto copies = [&] { return static_cast<int>(scene().findAllWithTag("bomb", true).size()) - 1; };
    EXPECT_EQ(copies(), 1);
    frames(60);
    EXPECT_EQ(copies(), 2);
    for (int i = 0; i < 10; ++i) {
        const float delay = spawner->nextDelay();
        EXPECT_GE(delay, 1.f);
        EXPECT_LE(delay, 3.f);
        const int before = copies();
        // The delay is rounded up to whole frames with one to spare: 1.51 s is 90.6 frames, so 92
        // are run. The shortest following delay is 60 frames, so the spare one cannot let a second
        // copy in.
        frames(static_cast<int>(std::ceil(delay * 60.f)) + 1);
        EXPECT_EQ(copies(), before + 1);
    }
}

TEST_F(Props, TheParticleSpawnerStopsWhenDisabledAndComesBackAfter2Seconds) {
    SceneObject* host = nullptr;
    play(1, 1, [&](Scene& s) {
        panel(s, "Spark", nullptr, false).setTag("spark");
        host = &s.createObject("Sparks");
        host->addComponent<CopySpawner>()->copied = s.findByName("Spark");
    });
    auto copies = [&] { return static_cast<int>(scene().findAllWithTag("spark", true).size()) - 1; };
    frames(60);
    const int running = copies();
    EXPECT_GE(running, 3);  // one every 0.1 to 0.4 s
    host->setActive(false);
    const int stopped = copies();
    frames(60);
    EXPECT_EQ(copies(), stopped);
    EXPECT_FALSE(host->activeSelf());
    frames(60);
    EXPECT_TRUE(host->activeSelf());
    // Half a second is longer than the longest gap of 0.4 s, so at least one new copy is due once
    // the host is active again.
    frames(30);
    EXPECT_GT(copies(), stopped);
}

}  // namespace
}  // namespace glb::test
