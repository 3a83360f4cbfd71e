// The audio subsystem: owns the backend, keeps the mixer's volumes in step
// with the sources and the listener at the end of every frame, and pauses the
// mixer while the app is in the background. Also the layer's registration.
#include <cstring>

#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/backend.h"
#include "engine/audio/mixer_backend.h"
#include "engine/audio/module.h"
#include "engine/audio/recorder.h"
#include "engine/core/registry.h"

namespace glb {
namespace {

class AudioSystem final : public Subsystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend) : backend_(std::move(backend)) {
        AudioListener::reset();
        AudioRecorder::clear();
        audio_detail::setBackend(backend_.get());
    }
    ~AudioSystem() override {
        if (audio_detail::backend() == backend_.get()) audio_detail::setBackend(nullptr);
    }

    void endFrame() override {
        if (backend_) audio_detail::forEachSource([](AudioSource& s) { s.syncVoices(); });
    }
    void appPause(bool paused) override {
        if (backend_) backend_->pauseAll(paused || AudioListener::paused());
    }
    void shutdown() override {
        if (audio_detail::backend() == backend_.get()) audio_detail::setBackend(nullptr);
        backend_.reset();
    }

private:
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace

void registerAudioTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    Registry::global().add<AudioSource>("AudioSource");
    assets::setLoader<AudioClip>("clip", [](const std::string& path) { return loadClip(path); });
}

std::unique_ptr<Subsystem> makeAudioSystem(const AppConfig& config) {
    setAudioContentDir(config.contentDir);
    std::unique_ptr<AudioBackend> backend;
    if (!config.headless && config.render == RenderBackend::Window) backend = openMixerBackend();
    return std::make_unique<AudioSystem>(std::move(backend));
}

}  // namespace glb
