// The screenshot service: a shot taken in a frame costs that frame only the
// pixel readback; converting, encoding and writing happen on writer threads,
// and what was written is handed back to the main thread (take), where the
// caller logs it and traces it as a `file` event. The renderer's
// `--screenshot FRAME:PATH` and the in-game capture both write through it.
//
// Formats: PNG at compression level 1 with the SUB filter (written straight
// to its path by the texture encoder), JPEG through libjpeg-turbo, RAW (the
// bare pixel bytes, 3 a pixel, RGB, rows top-down as in PPM) and PPM (the same
// bytes after the header "P6\n<w> <h>\n255\n"). JPEG, RAW and PPM are written
// beside their name and renamed into place when complete, so a folder never
// holds half a picture under a final name. Every shot is written opaque.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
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

// One shot: bottom-up RGBA pixels as read back, converted and encoded by the writer.
struct Shot {
    std::string path;
    Format format = Format::Ppm;
    int width = 0, height = 0;
    std::vector<Color32> pixels;
    int64_t frame = 0;  // the frame it was taken in, handed back with the result
};

struct Written {
    std::string path;
    int64_t frame = 0;
    std::size_t dataBytes = 0;  // the file's size for PNG and JPEG; without the header for PPM
    bool ok = false;
};

// Encodes and writes a shot now (the writer threads call it). A failure is
// logged; with `announce` a success is logged too, as
// "Wrote screenshot <path> of size <bytes>".
Written writeShot(const Shot& shot, bool announce = true);

// Writer threads with their queue. Threads start on the first shot, up to
// `threads` (a new one only while none is idle); the destructor writes what
// is still queued before it returns.
class Writer {
public:
    struct Options {
        int threads = 1;
        // A shot is refused while the shots waiting hold more than this many
        // pixel bytes (0: no limit), so a burst cannot eat the memory while
        // the disk falls behind.
        std::size_t maxQueuedBytes = 0;
        bool announce = true;  // log each file written (writeShot)
    };
    Writer() : Writer(Options{}) {}
    explicit Writer(Options options);
    ~Writer();
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    // False when the queue is over its limit (nothing is queued then).
    bool queue(Shot shot);
    // What has been written since the last call (main thread).
    std::vector<Written> take();
    // Waits until everything queued so far is written.
    void drain();

private:
    void run();

    const Options options_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Shot> jobs_;
    std::vector<Written> done_;
    std::vector<std::thread> threads_;
    std::size_t queuedBytes_ = 0;
    int busy_ = 0, idleThreads_ = 0;
    bool stop_ = false;
};

}  // namespace glb::screenshots

namespace glb::render {

// The renderer's `--screenshot` writer: PNG files at the paths given, on one
// thread of the screenshot service; the renderer logs each file itself.
class ScreenshotWriter {
public:
    struct Written {
        std::string path;
        int64_t frame = 0;
        std::size_t bytes = 0;
        bool ok = false;
    };

    // Queues bottom-up pixels for `path`.
    void write(std::string path, int64_t frame, int width, int height, std::vector<Color32> pixels);
    // What has been written since the last poll (main thread).
    std::vector<Written> poll();
    // Waits until everything queued so far is written.
    void drain() { writer_.drain(); }

private:
    screenshots::Writer writer_{{.threads = 1, .maxQueuedBytes = 0, .announce = false}};
};

}  // namespace glb::render
