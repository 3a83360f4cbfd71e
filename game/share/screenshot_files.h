// Screenshot files of the in-game capture: their names and folder, and the
// capture's writer threads (the engine's screenshot service,
// engine/render/screenshot_writer.h, which also holds the formats and the
// encoders).
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/render/screenshot_writer.h"

namespace glb::screenshots {

// "<folder>/screen_<w>x<h>_<n>.<ext>"
std::string fileName(const std::string& folder, int width, int height, int number, Format f);
// Files in `folder` whose names match "screen_<w>x<h>*.<ext>".
int countMatching(const std::filesystem::path& folder, int width, int height, Format f);

// The user data folder (the folder of the profile file, else the system's
// folder for this user's game data); setUserDataFolder overrides it (tests).
std::filesystem::path userDataFolder();
void setUserDataFolder(std::filesystem::path folder);

// Queues a shot for the writer threads. Returns false (and logs) when the
// shots waiting already hold more than kMaxQueuedBytes: a held video key
// cannot eat the memory while the disk falls behind.
inline constexpr std::size_t kMaxQueuedBytes = std::size_t(512) << 20;
inline constexpr int kWriterThreads = 3;
bool queue(Shot shot);
// What was written since the last call (main thread; for the trace).
std::vector<Written> takeWritten();
// Waits until every queued shot is written (tests, benchmarks, tools).
void drain();

}  // namespace glb::screenshots
