/*
 * Names the capture's files, finds the folder they belong in and passes shots to a single shared
 * writer. The folder override and its mutex live in function-local statics, built at first use,
 * and both the reader and the setter take the lock. The writer is also built at first use, which
 * means that taking results or draining creates it too if no shot came before.
 */
#include "game/share/screenshot_files.h"

#include <mutex>
#include <system_error>
#include <utility>

#include "engine/core/log.h"
#include "engine/profile/profile.h"
#include "engine/service/profile_system.h"

namespace glb::screenshots {

namespace fs = std::filesystem;

std::string fileName(const std::string& folder, int width, int height, int number, Format f) {
    return folder + "/screen_" + std::to_string(width) + "x" + std::to_string(height) + "_" +
           std::to_string(number) + "." + std::string(extension(f));
}

int countMatching(const fs::path& folder, int width, int height, Format f) {
    const std::string prefix = "screen_" + std::to_string(width) + "x" + std::to_string(height);
    const std::string suffix = "." + std::string(extension(f));
    int n = 0;
    std::error_code ec;
    // A folder that cannot be opened gives 0, and an error part way ends the loop with the count
    // reached so far.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        // The length test keeps prefix and suffix from sharing characters in a short name.
        if (name.size() >= prefix.size() + suffix.size() && name.starts_with(prefix) && name.ends_with(suffix)) ++n;
    }
    return n;
}

namespace {

std::mutex& folderMutex() {
    static std::mutex m;
    return m;
}
fs::path& folderOverride() {
    static fs::path p;
    return p;
}

}  // namespace

// Tries the override, then the current profile's folder, then the default profile's. When even the
// default is in memory there is no file to sit beside, so the working directory serves. The lock
// covers just the override and is released before the profile is consulted.
fs::path userDataFolder() {
    {
        std::lock_guard lock(folderMutex());
        if (!folderOverride().empty()) return folderOverride();
    }
    std::string profile = Profile::current().path();
    if (profile.empty() || profile == ":memory:") profile = defaultProfilePath();
    if (profile == ":memory:") return fs::current_path();
    return fs::path(profile).parent_path();
}

void setUserDataFolder(fs::path folder) {
    std::lock_guard lock(folderMutex());
    folderOverride() = std::move(folder);
}

namespace {

// The in-game capture's writer threads: started on the first shot, up to
// kWriterThreads; they finish what is queued before the program ends.
Writer& writer() {
    static Writer w({.threads = kWriterThreads, .maxQueuedBytes = kMaxQueuedBytes, .announce = true});
    return w;
}

}  // namespace

bool queue(Shot shot) {
    // Copied first, because the shot is moved away before the warning needs its path.
    const std::string path = shot.path;
    if (writer().queue(std::move(shot))) return true;
    logWarning("screenshot: the writer is behind; " + path + " skipped");
    return false;
}

std::vector<Written> takeWritten() { return writer().take(); }

void drain() { writer().drain(); }

}  // namespace glb::screenshots
