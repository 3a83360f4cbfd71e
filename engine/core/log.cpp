/*
 * Echoes a line to stderr when echo is on, then passes it to the sinks. On the main thread it goes
 * out at once, after the lines still queued; from another thread it waits until deliverQueued
 * runs. A mutex guards the queue, but the map of sinks has none, so sinks must be added and
 * removed on the main thread.
 */
#include "engine/core/log.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>
#include <thread>

namespace glb {
namespace {

struct LogState {
    std::map<int, LogSink> sinks;
    int nextId = 1;
    std::atomic<bool> echo = true;
    std::atomic<std::thread::id> mainThread = std::this_thread::get_id();
    std::mutex queueMutex;
    std::vector<LogLine> queued;  // from other threads, not yet delivered
};

LogState& state() {
    static LogState s;
    return s;
}

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace

namespace logging {

int addSink(LogSink sink) {
    auto& s = state();
    int id = s.nextId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void removeSink(int id) { state().sinks.erase(id); }

void setEcho(bool on) { state().echo = on; }

void setMainThread() { state().mainThread = std::this_thread::get_id(); }

namespace {
void deliver(const LogLine& line) {
    // Copy: a sink may add or remove sinks.
    auto sinks = state().sinks;
    // A sink removed by an earlier one in this loop still gets this line, since the copy holds it.
    for (auto& [id, sink] : sinks) sink(line);
}
}  // namespace

void write(LogLevel level, std::string_view text) {
    auto& s = state();
    LogLine line{level, std::string(text)};
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", levelName(level), line.text.c_str());
    if (std::this_thread::get_id() != s.mainThread) {
        std::lock_guard lock(s.queueMutex);
        s.queued.push_back(std::move(line));
        return;
    }
    deliverQueued();  // keeps the order of lines
    deliver(line);
}

void deliverQueued() {
    auto& s = state();
    std::vector<LogLine> lines;
    {
        // The lock covers only the swap. Sinks run after it ends, because a sink that logs comes
        // back here through write and would deadlock on a held mutex.
        std::lock_guard lock(s.queueMutex);
        if (s.queued.empty()) return;
        lines.swap(s.queued);
    }
    for (const LogLine& l : lines) deliver(l);
}

}  // namespace logging

LogCapture::LogCapture() {
    // The sink captures this, so the object must stay at one address and the destructor has to
    // remove the sink.
    id_ = logging::addSink([this](const LogLine& l) { lines_.push_back(l); });
}

LogCapture::~LogCapture() { logging::removeSink(id_); }

bool LogCapture::contains(std::string_view fragment) const { return count(fragment) > 0; }

int LogCapture::count(std::string_view fragment) const {
    int n = 0;
    for (auto& l : lines_)
        if (l.text.find(fragment) != std::string::npos) ++n;
    return n;
}

}  // namespace glb
