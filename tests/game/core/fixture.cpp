/*
 * Puts each test on a new in-memory profile, reset statics and a build whose scenes are filled by
 * code. A scene's lambda looks up its builder when it runs, so a test may register or replace
 * builders after the build is set, as long as it does so before the load. The watch and doer
 * helpers are created on first use in the persistent scene, so they survive scene changes.
 */
#include "tests/game/core/fixture.h"

#include "engine/audio/audio_listener.h"
#include "engine/audio/module.h"
#include "engine/audio/recorder.h"
#include "engine/content/content.h"
#include "game/core/scenes.h"
#include "game/core/shared.h"
#include "game/module.h"

namespace glb::test {

const std::vector<std::string>& contentBuild() {
    static const std::vector<std::string> build = readBuild(defaultContentDir());
    return build;
}

GameTest::GameTest() : profile(Profile::open(":memory:")) {
    logging::setEcho(false);
    // Static because the fixture is constructed for each test, while the registered types outlive
    // it.
    static bool registered = false;
    if (!registered) {
        registered = true;
        registerAudioTypes();
        registerGameTypes();
    }
    Profile::setCurrent(profile.get());
    resetSharedStatics();
    AudioListener::reset();
    AudioRecorder::clear();
    engine.scenes().setSource(source);
    setBuild(contentBuild());
}

// The time scale is static, so a test that stopped time would otherwise hold up the next one.
GameTest::~GameTest() { Time::setTimeScale(1.f); }

void GameTest::setBuild(std::vector<std::string> names) {
    source = std::make_shared<CodeSceneSource>();
    for (const std::string& name : names)
        source->add(name, [this, name](Scene& s) {
            if (auto it = builders_.find(name); it != builders_.end()) it->second(s);
        });
    engine.scenes().setSource(source);
    engine.scenes().setBuild(std::move(names));
}

void GameTest::enter(const std::string& name) {
    ASSERT_TRUE(engine.scenes().load(name));
    frames(1);
    ASSERT_EQ(active(), name);
}

int64_t GameTest::runUntilScene(const std::string& name, int limit) {
    for (int i = 0; i < limit; ++i) {
        frames(1);
        if (active() == name) return engine.frame();
    }
    return -1;
}

SceneWatch& GameTest::watch() {
    if (!watch_) {
        SceneObject& o = engine.persistentScene().createObject("SceneWatch");
        watch_ = o.addComponent<SceneWatch>();
    }
    return *watch_;
}

void GameTest::doAt(int64_t frame, std::function<void()> action) {
    if (!doer_) doer_ = engine.persistentScene().createObject("Doer").addComponent<Doer>();
    doer_->jobs.push_back({frame, std::move(action)});
}

}  // namespace glb::test
