/*
 * Turns the hooks of probes into lines of one process-wide journal and drives the engine that
 * triggers them. A hook goes through note or frameNote, which write the line and then run the
 * action set for it; tests read the lines back by prefix or by exact count. The fixture connects
 * its scene source first, so that scenes can be added, then entered, then played frame by frame.
 */
#include "tests/engine/core/probe.h"

namespace glb::test {

Journal& journal() {
    static Journal j;
    return j;
}

std::string Journal::of(std::string_view prefix) const {
    std::string out;
    for (const std::string& l : lines) {
        std::string_view v = l;
        if (v == "|") {
        } else if (v.starts_with(prefix)) {
            v.remove_prefix(prefix.size());
        } else {
            continue;
        }
        if (!out.empty()) out += ' ';
        out += v;
    }
    return out;
}

std::string Journal::all() const { return of(""); }

int Journal::count(std::string_view line) const {
    int n = 0;
    for (const std::string& l : lines) n += l == line ? 1 : 0;
    return n;
}

void Probe::describe(Schema<Probe>& s) {
    s.field("label", &Probe::label)
        .field("value", &Probe::value)
        .field("target", &Probe::target)
        .field("peer", &Probe::peer)
        .field("targets", &Probe::targets)
        .field("binding", &Probe::binding)
        .op("ping", &Probe::ping);
}

void Probe::note(std::string_view hook) {
    journal().add(who() + "." + std::string(hook));
    if (auto it = actions.find(hook); it != actions.end()) {
        Action fn = it->second;  // the action may replace itself
        fn(*this);
    }
}

void Probe::frameNote(std::string_view hook) {
    // With the per-frame lines off, the action still runs; only the line is left out.
    if (journal().frameHooks) {
        note(hook);
    } else if (auto it = actions.find(hook); it != actions.end()) {
        Action fn = it->second;
        fn(*this);
    }
}

CoreTest::CoreTest() {
    logging::setEcho(false);
    // The engine of an earlier test is destroyed after its fixture's destructor body, so its last
    // hooks can still have written lines.
    journal().clear();
    Registry::global().add<Probe>("Probe");
    engine.scenes().setSource(source);
}

CoreTest::~CoreTest() { journal().clear(); }

void CoreTest::addScene(std::string name, CodeSceneSource::Builder builder) {
    build.push_back(name);
    engine.scenes().setBuild(build);
    source->add(std::move(name), std::move(builder));
}

void CoreTest::enter(std::string_view name) {
    // A failed ASSERT leaves only this function: the test is marked as failed, but the caller runs
    // on.
    ASSERT_TRUE(engine.scenes().load(name));
    frames(1);
    ASSERT_EQ(scene().name(), name);
}

void CoreTest::frames(int n) {
    for (int i = 0; i < n; ++i) {
        engine.runFrame();
        journal().add("|");
    }
}

Probe& CoreTest::probeOn(std::string name, SceneObject* parent) {
    return addProbe(scene(), std::move(name), parent);
}

Probe& addProbe(Scene& s, std::string name, SceneObject* parent) {
    SceneObject& o = s.createObject(std::move(name), parent);
    return *o.addComponent<Probe>();
}

}  // namespace glb::test
