// The engine's log: plain lines with a level. Every line also goes to the
// registered sinks (the trace writer records them; tests capture them).
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace glb {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

using LogSink = std::function<void(const LogLine&)>;

namespace logging {

// Adds a sink; returns an id for removeSink.
int addSink(LogSink sink);
void removeSink(int id);

// Whether lines are echoed to stderr (on by default; the game and tests may turn it off).
void setEcho(bool on);

void write(LogLevel level, std::string_view text);

// Sinks are called on the main thread only. Lines written on another thread
// (a scene read in the background) are echoed at once and handed to the
// sinks by deliverQueued, which the engine calls every frame.
void setMainThread();  // the calling thread; by default the first one that logs
void deliverQueued();

}  // namespace logging

inline void logInfo(std::string_view text) { logging::write(LogLevel::Info, text); }
inline void logWarning(std::string_view text) { logging::write(LogLevel::Warning, text); }
inline void logError(std::string_view text) { logging::write(LogLevel::Error, text); }

// Captures every line logged while it lives (for tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    int count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

private:
    int id_;
    std::vector<LogLine> lines_;
};

}  // namespace glb
