/*
 * Folds each run of equal neighbouring events into one word with the count before the colon, so
 * three stay:A become stay*3:A, and joins the words with spaces.
 */
#include "tests/engine/physics/fixture.h"

namespace glb::test {

std::string ContactLog::summary() const {
    std::string out;
    for (std::size_t i = 0; i < events.size();) {
        std::size_t j = i;
        while (j < events.size() && events[j] == events[i]) ++j;
        if (!out.empty()) out += ' ';
        std::string e = events[i];
        std::size_t colon = e.find(':');
        if (j - i > 1) out += e.substr(0, colon) + "*" + std::to_string(j - i) + e.substr(colon);
        else out += e;
        i = j;
    }
    return out;
}

}  // namespace glb::test
