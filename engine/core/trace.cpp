/*
 * Holds the one process-wide trace sink and hands it each emitted event, or drops events while
 * none is set.
 */
#include "engine/core/trace.h"

namespace glb::trace {
namespace {
TraceSink& sink() {
    static TraceSink s;
    return s;
}
}  // namespace

void setSink(TraceSink s) { sink() = std::move(s); }
bool enabled() { return static_cast<bool>(sink()); }
void emit(std::string_view event, const TraceFields& fields) {
    if (auto& s = sink()) s(event, fields);
}

}  // namespace glb::trace
