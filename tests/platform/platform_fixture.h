// Shared set-up of the platform tests: an engine with an in-memory profile,
// the platform's types registered, a PlatformSystem in the frame, and a
// record of the trace.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/trace.h"
#include "engine/profile/profile.h"
#include "platform/module.h"
#include "platform/platform_system.h"

namespace glb::test {

struct TraceLine {
    std::string event;
    TraceFields fields;

    std::string str(const std::string& key) const {
        for (const TraceField& f : fields)
            if (f.key == key)
                if (auto* s = std::get_if<std::string>(&f.value)) return *s;
        return {};
    }
};

class TraceRecord {
public:
    TraceRecord() {
        trace::setSink([this](std::string_view e, const TraceFields& f) { lines.push_back({std::string(e), f}); });
    }
    ~TraceRecord() { trace::setSink({}); }
    TraceRecord(const TraceRecord&) = delete;
    TraceRecord& operator=(const TraceRecord&) = delete;

    // "op format" of every ads line, e.g. "load interstitial".
    std::vector<std::string> adsOps() const {
        std::vector<std::string> out;
        for (const TraceLine& l : lines)
            if (l.event == "ads") out.push_back(l.str("op") + " " + l.str("format"));
        return out;
    }
    std::vector<TraceLine> lines;
};

class PlatformTest : public ::testing::Test {
protected:
    PlatformTest() {
        logging::setEcho(false);
        registerPlatformTypes();
        Profile::setCurrent(profile.get());
        platform = &engine.addSubsystem(std::make_unique<PlatformSystem>(AppConfig{}));
    }
    ~PlatformTest() override {
        Profile::setCurrent(nullptr);
        logging::setEcho(true);
    }

    Scene& scene() { return engine.activeScene(); }
    void frames(int n) { engine.runFrames(n); }

    std::unique_ptr<Profile> profile = Profile::open(":memory:");
    Engine engine;
    PlatformSystem* platform = nullptr;
};

}  // namespace glb::test
