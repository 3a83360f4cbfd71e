// The stored profile in the frame: opens it (--profile PATH, else the user
// data folder), makes it Profile::current(), and commits it at the end of every
// frame, at app pause, at a scene switch (then folds the write-ahead log in)
// and at quit. Every write goes to the trace as a `profile` event (key, kind,
// value); every commit that wrote keys as a `commit` event (keys), emitted
// after the commit returned, so a trace line "commit" at frame F means the
// writes of frame F are on disk.
#pragma once

#include <memory>
#include <string>

#include "engine/core/app_config.h"
#include "engine/core/subsystem.h"

namespace glb {

class Profile;

class ProfileSystem : public Subsystem {
public:
    explicit ProfileSystem(std::unique_ptr<Profile> profile);
    ~ProfileSystem() override;

    Profile& profile() { return *profile_; }

    void sceneLoaded(Scene&) override;
    void endFrame() override;
    void appPause(bool paused) override;
    void shutdown() override;

private:
    void commit();
    std::unique_ptr<Profile> profile_;
};

// Whether the last profile in the frame ended with progress not on disk (its
// final save failed, or it ran in memory because its file could not be used).
// The app turns it into exit status 3.
bool profileProgressLost();

// The profile file of this user: <user data folder>/profile.db.
std::string defaultProfilePath();

std::unique_ptr<Subsystem> makeProfileSystem(const AppConfig& config);

}  // namespace glb
