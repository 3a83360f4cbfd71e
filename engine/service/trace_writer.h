// The trace writer (`--trace FILE`): every trace event and every log line as
// one JSON object a line, {"frame": F, "time": T, "event": "name", ...fields},
// where frame is the engine's frame (-1 before the first) and time the
// unscaled seconds since launch. Each line is flushed as it is written, so a
// test can read the file after killing the process.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/trace.h"

namespace glb {

class TraceWriter {
public:
    // Opens (truncates) the file and installs itself as the trace sink and a
    // log sink. Null, with a logged error, when the file cannot be written.
    static std::unique_ptr<TraceWriter> open(const std::string& path);
    ~TraceWriter();
    TraceWriter(const TraceWriter&) = delete;
    TraceWriter& operator=(const TraceWriter&) = delete;

    void write(std::string_view event, const TraceFields& fields);

private:
    struct FileCloser {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    TraceWriter(std::unique_ptr<std::FILE, FileCloser> file);

    std::unique_ptr<std::FILE, FileCloser> file_;
    int logSink_ = 0;
    bool writing_ = false;
    std::string line_;
};

}  // namespace glb
