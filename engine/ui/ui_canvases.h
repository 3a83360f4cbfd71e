// Private to the UI layer: the enabled canvases, in the order they were
// enabled. One list for the process (not per scene), so that a canvas moved
// into the persistent scene stays listed.
#pragma once

#include <vector>

namespace glb {

class Canvas;

std::vector<Canvas*>& enabledCanvases();

}  // namespace glb
