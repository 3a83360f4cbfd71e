#include "engine/render/screenshot_writer.h"

#include <utility>

#include "engine/render/texture.h"

namespace glb::render {

ScreenshotWriter::~ScreenshotWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
}

void ScreenshotWriter::write(std::string path, int64_t frame, int width, int height,
                             std::vector<Color32> pixels) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{std::move(path), frame, width, height, std::move(pixels)});
        if (!thread_.joinable()) thread_ = std::thread([this] { run(); });
    }
    wake_.notify_one();
}

std::vector<ScreenshotWriter::Written> ScreenshotWriter::poll() {
    std::lock_guard lock(mutex_);
    return std::exchange(done_, {});
}

void ScreenshotWriter::drain() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void ScreenshotWriter::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and everything is written
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        Written w{job.path, job.frame, 0, false};
        w.ok = Texture::writePng(job.path, job.width, job.height, job.pixels, &w.bytes);
        lock.lock();
        busy_ = false;
        done_.push_back(std::move(w));
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace glb::render
