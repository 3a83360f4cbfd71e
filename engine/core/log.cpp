#include "engine/core/log.h"

#include <cstdio>
#include <map>

namespace glb {
namespace {

struct LogState {
    std::map<int, LogSink> sinks;
    int nextId = 1;
    bool echo = true;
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

void write(LogLevel level, std::string_view text) {
    auto& s = state();
    LogLine line{level, std::string(text)};
    if (s.echo) std::fprintf(stderr, "[%s] %s\n", levelName(level), line.text.c_str());
    // Copy: a sink may add or remove sinks.
    auto sinks = s.sinks;
    for (auto& [id, sink] : sinks) sink(line);
}

}  // namespace logging

LogCapture::LogCapture() {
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
