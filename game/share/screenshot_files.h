// Screenshot files: what a shot becomes on disk, and the writer threads that
// put it there.
//
// The frame that takes a shot only reads the pixels back and hands them over;
// converting, encoding (PNG at compression level 1 with the SUB filter, JPEG
// through libjpeg-turbo) and writing happen on the writer threads. Files are
// written beside their name and renamed into place when complete, so a
// folder never holds half a picture under a final name.
//
// Formats: RAW is the bare pixel bytes (3 a pixel, RGB, rows top-down like
// PPM's), PPM the same bytes after the header "P6\n<w> <h>\n255\n".
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/color.h"

namespace glb::screenshots {

enum class Format { Raw = 0, Jpg = 1, Png = 2, Ppm = 3 };

// The file extension: the format's name in lower case.
std::string_view extension(Format f);
// The PPM header for an image of that size.
std::string ppmHeader(int width, int height);
// RGBA pixels given bottom-up as RGB bytes, rows top-down.
std::vector<unsigned char> rgbTopDown(int width, int height, const std::vector<Color32>& bottomUp);
// "<folder>/screen_<w>x<h>_<n>.<ext>"
std::string fileName(const std::string& folder, int width, int height, int number, Format f);
// Files in `folder` whose names match "screen_<w>x<h>*.<ext>".
int countMatching(const std::filesystem::path& folder, int width, int height, Format f);

// The user data folder (the folder of the profile file, else the system's
// folder for this user's game data); setUserDataFolder overrides it (tests).
std::filesystem::path userDataFolder();
void setUserDataFolder(std::filesystem::path folder);

// One shot for the writer: bottom-up RGBA pixels, converted and encoded there.
struct Shot {
    std::string path;
    Format format = Format::Ppm;
    int width = 0, height = 0;
    std::vector<Color32> pixels;
};

struct Written {
    std::string path;
    std::size_t dataBytes = 0;  // without the header, as logged
    bool ok = false;
};

// Encodes and writes a shot now (the writer threads call it). Logs
// "Wrote screenshot <path> of size <bytes>" or what failed.
Written writeShot(const Shot& shot);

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
