/*
 * Owns the profile for the run, publishes it as the current one and commits its changed keys at
 * every frame end, at shutdown and on destruction. Loading a scene and pausing the app also make a
 * checkpoint after the commit. An observer mirrors each reported write to the trace while tracing
 * is on. The outcome of the last commit goes into a flag outside the object, so
 * profileProgressLost() can be asked after the system is gone.
 */
#include "engine/service/profile_system.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/core/trace.h"
#include "engine/profile/profile.h"

namespace glb {

namespace {
bool g_progressLost = false;

// Said once, when the profile leaves the frame.
void noteFinalSave(const Profile& profile) {
    g_progressLost = profile.progressLost();
    if (!g_progressLost) return;
    if (profile.persistent())
        logError("profile: the final save to '" + profile.path() + "' failed; " +
                 std::to_string(profile.pendingCount()) + " changed keys of this run are lost");
    else
        logError("profile: this run's progress was kept in memory only and is lost ('" + profile.path() +
                 "' could not be used)");
}
}  // namespace

bool profileProgressLost() { return g_progressLost; }

ProfileSystem::ProfileSystem(std::unique_ptr<Profile> profile) : profile_(std::move(profile)) {
    g_progressLost = false;
    Profile::setCurrent(profile_.get());
    profile_->setWriteObserver([](std::string_view key, Profile::Kind kind, std::string_view text) {
        if (!trace::enabled()) return;
        TraceValue value;
        std::string t(text);
        const char* kindName = "string";
        // stoll and stod throw on text that is no number or is out of range; the trace then
        // carries the raw text.
        try {
            if (kind == Profile::Kind::Int) {
                kindName = "int";
                value = static_cast<int64_t>(std::stoll(t));
            } else if (kind == Profile::Kind::Float) {
                kindName = "float";
                value = std::stod(t);
            } else {
                value = t;
            }
        } catch (...) {
            value = t;
        }
        trace::emit("profile", {{"key", std::string(key)}, {"kind", std::string(kindName)}, {"value", value}});
    });
}

ProfileSystem::~ProfileSystem() {
    // The last commit comes before the question whether progress was lost, and the current pointer
    // is cleared while profile_ still exists.
    profile_->commit();
    noteFinalSave(*profile_);
    Profile::setCurrent(nullptr);
}

void ProfileSystem::commit() {
    // Taken before the commit, because the trace reports how many keys were waiting. Frames
    // without changes stop here.
    std::size_t pending = profile_->pendingCount();
    if (pending == 0) return;
    if (profile_->commit() && trace::enabled())
        trace::emit("commit", {{"keys", static_cast<int64_t>(pending)}});
}

void ProfileSystem::endFrame() { commit(); }

void ProfileSystem::sceneLoaded(Scene&) {
    commit();
    profile_->checkpoint();
}

void ProfileSystem::appPause(bool paused) {
    if (!paused) return;
    commit();
    profile_->checkpoint();
}

void ProfileSystem::shutdown() { commit(); }

std::string defaultProfilePath() {
    char* dir = SDL_GetPrefPath("glebarrow", "glebarrow");
    if (!dir) {
        logError(std::string("no user data folder (") + SDL_GetError() + "); the profile is kept in memory");
        return ":memory:";
    }
    std::string path = std::string(dir) + "profile.db";
    // SDL allocated the string, so it is copied first and then given back through SDL_free().
    SDL_free(dir);
    return path;
}

std::unique_ptr<Subsystem> makeProfileSystem(const AppConfig& config) {
    std::string path = config.profilePath.empty() ? defaultProfilePath() : config.profilePath;
    return std::make_unique<ProfileSystem>(Profile::open(path));
}

}  // namespace glb
