// The input layer's script actions (see script_actions.h).
#include "engine/input/script_actions.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/input/input.h"

namespace glb {

// Turns a script's JSON value into an injected key press or acceleration; a value that does not
// fit comes back as an error text with nothing injected.
std::string applyKeyAction(const nlohmann::json& value) {
    if (!value.is_string()) return "key: expected a key name such as \"back\", got " + value.dump();
    auto k = keyFromName(value.get<std::string>());
    if (!k) return "key: unknown key name " + value.dump();
    Input::injectKeyPress(*k);
    return {};
}

std::string applyTiltAction(const nlohmann::json& value) {
    if (!value.is_array() || value.size() != 3) return "tilt: expected [x, y, z], got " + value.dump();
    float a[3];
    for (std::size_t i = 0; i < 3; ++i) {
        if (!value[i].is_number()) return "tilt: expected [x, y, z] numbers, got " + value.dump();
        a[i] = value[i].get<float>();
        // Tested after the conversion to float, so a number too large for it, such as 1e300, is
        // refused as infinity.
        if (!std::isfinite(a[i])) return "tilt: values must be finite, got " + value.dump();
    }
    Input::injectAcceleration({a[0], a[1], a[2]});
    return {};
}

}  // namespace glb
