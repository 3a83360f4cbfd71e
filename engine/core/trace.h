// The trace: a record of what a run did (scene loads, profile writes, time-scale
// changes, sounds, ads, log lines, scheduled calls), one event at a time. The
// app writes it as JSON Lines; tests read it. Emitting costs nothing while no
// sink is set.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace glb {

using TraceValue = std::variant<int64_t, double, bool, std::string>;
struct TraceField {
    std::string key;
    TraceValue value;
};
using TraceFields = std::vector<TraceField>;
using TraceSink = std::function<void(std::string_view event, const TraceFields& fields)>;

namespace trace {

void setSink(TraceSink sink);  // an empty sink turns tracing off
bool enabled();
void emit(std::string_view event, const TraceFields& fields);

}  // namespace trace
}  // namespace glb
