// A headless engine with the audio subsystem (the silent recorder), a scene
// object carrying an AudioSource, and the trace's "sound" lines collected.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/module.h"
#include "engine/audio/recorder.h"
#include "engine/core/app_config.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/trace.h"

namespace glb::test {

// A silent mono clip of `seconds` at 1000 samples a second.
inline std::shared_ptr<AudioClip> silentClip(std::string name, double seconds) {
    return AudioClip::fromSamples(std::move(name), 1000, 1,
                                  std::vector<int16_t>(static_cast<std::size_t>(seconds * 1000 + 0.5)));
}

struct TracedSound {
    std::string operation, clip, object;
    double volume = -1;
};

class AudioTest : public ::testing::Test {
protected:
    explicit AudioTest(RenderBackend render = RenderBackend::None) {
        logging::setEcho(false);
        registerAudioTypes();
        AppConfig config;
        config.headless = render == RenderBackend::None;
        config.render = render;
        engine.addSubsystem(makeAudioSystem(config));
        trace::setSink([this](std::string_view event, const TraceFields& fields) {
            if (event != "sound") return;
            TracedSound s;
            for (const TraceField& f : fields) {
                if (f.key == "operation") s.operation = std::get<std::string>(f.value);
                if (f.key == "clip") s.clip = std::get<std::string>(f.value);
                if (f.key == "object") s.object = std::get<std::string>(f.value);
                if (f.key == "volume") s.volume = std::get<double>(f.value);
            }
            traced.push_back(s);
        });
    }
    ~AudioTest() override {
        trace::setSink({});
        logging::setEcho(true);
    }

    // A source on a new object; the object starts inactive when `active` is
    // false, so fields can be set before the source wakes.
    AudioSource& source(std::string name = "speaker", bool active = true) {
        SceneObject& o = engine.activeScene().createObject(std::move(name));
        if (!active) o.setActive(false);
        return *o.addComponent<AudioSource>();
    }
    static Asset<AudioClip> asset(std::shared_ptr<AudioClip> clip) { return {clip->name(), std::move(clip)}; }

    LogCapture log;
    Engine engine;
    std::vector<TracedSound> traced;
};

}  // namespace glb::test
