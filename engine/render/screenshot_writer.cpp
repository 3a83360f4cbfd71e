/*
 * Turns bottom-up pixels into image files, either at once through writeShot or in the background
 * through Writer. Writer::queue puts a shot in a deque guarded by one mutex. A thread in run takes
 * it out, encodes it with the mutex released and stores the result for take to collect. Two
 * condition variables link the sides: one wakes threads for work or shutdown, the other tells
 * drain that nothing is queued or being written. ScreenshotWriter is a thin PNG front over one
 * Writer.
 */
#include "engine/render/screenshot_writer.h"

#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <memory>
#include <utility>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace glb::screenshots {

std::string_view extension(Format f) {
    switch (f) {
        case Format::Raw: return "raw";
        case Format::Jpg: return "jpg";
        case Format::Png: return "png";
        case Format::Ppm: return "ppm";
    }
    // Reached only by a value outside the enum.
    return "ppm";
}

std::string ppmHeader(int width, int height) {
    return "P6\n" + std::to_string(width) + " " + std::to_string(height) + "\n255\n";
}

// Alpha is dropped. A pixel count that does not match width * height gives an all-zero (black)
// buffer of the full size, so the source is not read past its end.
std::vector<unsigned char> rgbTopDown(int width, int height, const std::vector<Color32>& bottomUp) {
    std::vector<unsigned char> out(static_cast<std::size_t>(width) * height * 3);
    if (bottomUp.size() != static_cast<std::size_t>(width) * height) return out;
    unsigned char* o = out.data();
    // The last source row is the top of the picture, so it goes out first.
    for (int y = height - 1; y >= 0; --y) {
        const Color32* row = bottomUp.data() + static_cast<std::size_t>(y) * width;
        for (int x = 0; x < width; ++x) {
            *o++ = row[x].r;
            *o++ = row[x].g;
            *o++ = row[x].b;
        }
    }
    return out;
}

namespace {

// A FILE that is closed when it goes out of scope.
struct FileCloser {
    void operator()(std::FILE* f) const {
        if (f) std::fclose(f);
    }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Writes header and data to `part`; false on any error.
bool writeBytes(const std::string& part, std::string_view header, const std::vector<unsigned char>& data) {
    File f(std::fopen(part.c_str(), "wb"));
    if (!f) return false;
    if (!header.empty() && std::fwrite(header.data(), 1, header.size(), f.get()) != header.size()) return false;
    if (!data.empty() && std::fwrite(data.data(), 1, data.size(), f.get()) != data.size()) return false;
    // Buffered bytes may reach the disk only on closing, so the result of fclose counts too.
    // release() keeps the deleter from closing the file a second time.
    return std::fclose(f.release()) == 0;
}

// libjpeg reports errors by calling error_exit, which must not return: it
// jumps back here instead of ending the process.
struct JpegError {
    // Must stay the first member: onJpegError gets a pointer to mgr and casts it to the whole
    // JpegError.
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};
extern "C" void onJpegError(j_common_ptr info) {
    std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
}

constexpr int kJpegQuality = 90;

// Encodes RGB rows (top-down) into the file; the size written goes to *bytes.
bool writeJpeg(const std::string& part, int width, int height, const std::vector<unsigned char>& rgb,
               std::size_t* bytes) {
    File f(std::fopen(part.c_str(), "wb"));
    if (!f) return false;
    jpeg_compress_struct info{};
    JpegError error{};
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = onJpegError;
    // Returns 0 when set up and 1 when onJpegError jumps here, so a libjpeg error in any call
    // below ends in this branch. It has to come before jpeg_create_compress, which can itself
    // fail. The file was opened earlier, and f closes it on return.
    if (setjmp(error.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_stdio_dest(&info, f.get());
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, kJpegQuality, TRUE);
    jpeg_start_compress(&info, TRUE);
    const std::size_t stride = static_cast<std::size_t>(width) * 3;
    // jpeg_write_scanlines advances next_scanline, which ends the loop. At width 640 the stride is
    // 1920, so row 2 starts at byte 3840.
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(rgb.data() + info.next_scanline * stride);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    if (std::fflush(f.get()) != 0) return false;
    // The position after the last write is the file's size, and it must be read before the file is
    // closed.
    const long end = std::ftell(f.get());
    if (std::fclose(f.release()) != 0) return false;
    *bytes = end > 0 ? static_cast<std::size_t>(end) : 0;
    return true;
}

}  // namespace

// Runs without any lock and touches no Writer state, so several threads can be in it at once with
// different paths.
Written writeShot(const Shot& shot, bool announce) {
    Written w{shot.path, shot.frame, 0, false};
    const std::string part = shot.path + ".part";
    if (shot.format == Format::Png) {
        // The renderer's encoder takes the bottom-up pixels as they are; the
        // image is opaque whatever alpha the render left in the target.
        std::vector<Color32> opaque = shot.pixels;
        for (Color32& c : opaque) c.a = 255;
        w.ok = Texture::writePng(shot.path, shot.width, shot.height, opaque, &w.dataBytes);
    } else {
        const std::vector<unsigned char> rgb = rgbTopDown(shot.width, shot.height, shot.pixels);
        if (shot.format == Format::Jpg) {
            w.ok = writeJpeg(part, shot.width, shot.height, rgb, &w.dataBytes);
        } else {
            // Raw gets an empty header, which writeBytes skips.
            const std::string header = shot.format == Format::Ppm ? ppmHeader(shot.width, shot.height) : "";
            w.ok = writeBytes(part, header, rgb);
            // Pixel bytes only: a 640x480 shot counts 921600.
            w.dataBytes = rgb.size();
        }
        if (w.ok) w.ok = std::rename(part.c_str(), shot.path.c_str()) == 0;
        // Covers a failed write and a failed rename alike, so no .part file is left behind.
        if (!w.ok) std::remove(part.c_str());
    }
    if (!w.ok)
        logError("screenshot: could not write " + shot.path);
    else if (announce)
        logInfo("Wrote screenshot " + shot.path + " of size " + std::to_string(w.dataBytes));
    return w;
}

// -- the writer threads ------------------------------------------------------------

Writer::Writer(Options options) : options_(options) {}

// Threads leave run only once the queue is empty, so joining them also waits for the remaining
// shots.
Writer::~Writer() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    for (std::thread& t : threads_)
        if (t.joinable()) t.join();
}

bool Writer::queue(Shot shot) {
    const std::size_t bytes = shot.pixels.size() * sizeof(Color32);
    {
        std::lock_guard lock(mutex_);
        // queuedBytes_ also counts shots being written, since run subtracts them only afterwards.
        // With a limit of 10000000, one 1920x1080 shot (8294400 bytes at 4 a pixel) fits and a
        // second is refused until the first is done.
        if (options_.maxQueuedBytes > 0 && queuedBytes_ + bytes > options_.maxQueuedBytes) return false;
        queuedBytes_ += bytes;
        jobs_.push_back(std::move(shot));
        // An options_.threads below 1 still gives one thread. The new thread waits in run for the
        // mutex held here, then finds the job already queued.
        if (threads_.size() < static_cast<std::size_t>(std::max(1, options_.threads)) && idleThreads_ == 0)
            threads_.emplace_back([this] { run(); });
    }
    wake_.notify_one();
    return true;
}

std::vector<Written> Writer::take() {
    std::lock_guard lock(mutex_);
    // Leaves done_ empty, so each result is handed out once.
    return std::exchange(done_, {});
}

void Writer::drain() {
    std::unique_lock lock(mutex_);
    // An empty queue is not enough, as a thread may still be writing the last shot; busy_ covers
    // that.
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void Writer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        ++idleThreads_;
        // The predicate is tested before sleeping, so a shot queued before this thread got here is
        // not missed.
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        --idleThreads_;
        if (jobs_.empty()) return;  // stopping, and everything is written
        Shot shot = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        lock.unlock();
        // Taken before the shot is cleared, so that exactly what queue added is subtracted.
        const std::size_t bytes = shot.pixels.size() * sizeof(Color32);
        Written w = writeShot(shot, options_.announce);
        shot = Shot{};  // the pixels go before the lock is taken again
        lock.lock();
        --busy_;
        queuedBytes_ -= bytes;
        // Stored before idle_ is signalled, so a take after drain sees this result.
        done_.push_back(std::move(w));
        if (jobs_.empty() && busy_ == 0) idle_.notify_all();
    }
}

}  // namespace glb::screenshots

namespace glb::render {

void ScreenshotWriter::write(std::string path, int64_t frame, int width, int height,
                             std::vector<Color32> pixels) {
    // The result of queue can be ignored because this writer has no byte limit, the only reason
    // for a refusal.
    writer_.queue({std::move(path), screenshots::Format::Png, width, height, std::move(pixels), frame});
}

std::vector<ScreenshotWriter::Written> ScreenshotWriter::poll() {
    std::vector<Written> out;
    for (screenshots::Written& w : writer_.take()) out.push_back({std::move(w.path), w.frame, w.dataBytes, w.ok});
    return out;
}

}  // namespace glb::render
