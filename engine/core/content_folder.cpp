/*
 * Finds the folder that content is loaded from and remembers it for the process. contentFolder()
 * searches on first use and keeps the answer until setContentFolder replaces or clears it, both
 * under one mutex.
 */
#include "engine/core/content_folder.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>

namespace glb {
namespace {

namespace fs = std::filesystem;

bool holdsBuild(const fs::path& dir) {
    // With an error code, an unreadable path counts as no build instead of throwing.
    std::error_code ec;
    return fs::is_regular_file(dir / "build.json", ec);
}

std::mutex& folderMutex() {
    static std::mutex m;
    return m;
}

std::optional<std::string>& chosen() {
    static std::optional<std::string> dir;
    return dir;
}

}  // namespace

std::string findContentFolder() {
    if (const char* env = std::getenv("GLB_CONTENT_DIR"); env && *env) return env;
    std::error_code ec;
    const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const fs::path bin = exe.parent_path();
        // An executable at /opt/app/bin/game looks under /opt/app/share.
        const fs::path installed = bin.parent_path() / "share" / "glebarrow" / "content";
        if (holdsBuild(installed)) return installed.lexically_normal().string();
        for (fs::path dir = bin; !dir.empty(); dir = dir.parent_path()) {
            if (holdsBuild(dir / "content")) return (dir / "content").string();
            // The root is its own parent, so without this stop the climb would never end.
            if (dir == dir.root_path()) break;
        }
    }
    const fs::path here = fs::current_path(ec);
    if (!ec && holdsBuild(here / "content")) return (here / "content").string();
    return "content";
}

const std::string& contentFolder() {
    std::lock_guard lock(folderMutex());
    if (!chosen()) chosen() = findContentFolder();
    return *chosen();
}

void setContentFolder(std::string dir) {
    std::lock_guard lock(folderMutex());
    // Clearing makes the next contentFolder() search again.
    if (dir.empty()) chosen().reset();
    else chosen() = std::move(dir);
}

}  // namespace glb
