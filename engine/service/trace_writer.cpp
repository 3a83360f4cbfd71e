/*
 * Turns trace events and log lines into JSON lines in a file. open installs two sinks that hold a
 * raw pointer to the writer, both ending in write, and the destructor takes them out again. The
 * writer must therefore stay alive as long as tracing is wanted.
 */
#include "engine/service/trace_writer.h"

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace glb {

std::unique_ptr<TraceWriter> TraceWriter::open(const std::string& path) {
    std::unique_ptr<std::FILE, FileCloser> f(std::fopen(path.c_str(), "w"));
    if (!f) {
        logError("cannot write the trace file " + path);
        return nullptr;
    }
    // The constructor is private, so make_unique cannot be used. The object stays at its heap
    // address when the pointer is returned, which keeps self valid in both sinks.
    std::unique_ptr<TraceWriter> w(new TraceWriter(std::move(f)));
    TraceWriter* self = w.get();
    trace::setSink([self](std::string_view event, const TraceFields& fields) { self->write(event, fields); });
    w->logSink_ = logging::addSink([self](const LogLine& l) {
        const char* level = l.level == LogLevel::Error ? "error" : l.level == LogLevel::Warning ? "warning" : "info";
        self->write("log", {{"text", l.text}, {"level", std::string(level)}});
    });
    return w;
}

TraceWriter::TraceWriter(std::unique_ptr<std::FILE, FileCloser> file) : file_(std::move(file)) {}

TraceWriter::~TraceWriter() {
    // The sinks go first; file_ is closed after this body, when the members are destroyed.
    trace::setSink({});
    logging::removeSink(logSink_);
}

void TraceWriter::write(std::string_view event, const TraceFields& fields) {
    if (writing_ || !file_) return;  // a log line from inside a write is dropped, not recursed into
    writing_ = true;
    Engine* e = Engine::current();
    line_.clear();
    line_ += "{\"frame\":";
    line_ += std::to_string(e ? e->frame() : -1);
    line_ += ",\"time\":";
    line_ += nlohmann::json(Time::realNow()).dump();
    line_ += ",\"event\":";
    line_ += nlohmann::json(std::string(event)).dump();
    for (const TraceField& f : fields) {
        line_ += ',';
        line_ += nlohmann::json(f.key).dump();
        line_ += ':';
        // Bytes that are not valid UTF-8 are replaced; the default handler would throw and leave
        // writing_ set, which silences later lines.
        std::visit([&](const auto& v) { line_ += nlohmann::json(v).dump(-1, ' ', false,
                                                                        nlohmann::json::error_handler_t::replace); },
                   f.value);
    }
    line_ += "}\n";
    std::fwrite(line_.data(), 1, line_.size(), file_.get());
    std::fflush(file_.get());
    writing_ = false;
}

}  // namespace glb
