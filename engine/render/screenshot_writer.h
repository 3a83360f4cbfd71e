// Private to the renderer: screenshots are encoded and written on a small
// writer thread, so a frame that takes one pays only for reading the pixels
// back. What was written is handed back to the main thread (poll), where it
// is logged and traced as a `file` event.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/math/color.h"

namespace glb::render {

class ScreenshotWriter {
public:
    struct Written {
        std::string path;
        int64_t frame = 0;
        std::size_t bytes = 0;
        bool ok = false;
    };

    ScreenshotWriter() = default;
    ~ScreenshotWriter();  // writes what is still queued, then stops the thread
    ScreenshotWriter(const ScreenshotWriter&) = delete;
    ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;

    // Queues bottom-up pixels for `path`; the thread starts on first use.
    void write(std::string path, int64_t frame, int width, int height, std::vector<Color32> pixels);
    // What has been written since the last poll (main thread).
    std::vector<Written> poll();
    // Waits until everything queued so far is written.
    void drain();

private:
    struct Job {
        std::string path;
        int64_t frame = 0;
        int width = 0, height = 0;
        std::vector<Color32> pixels;
    };
    void run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    std::vector<Written> done_;
    bool busy_ = false, stop_ = false;
    std::thread thread_;
};

}  // namespace glb::render
