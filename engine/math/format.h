// Text for numbers shown without a given format: the shortest text that reads
// back as the same value ("1", "0.5", "-2", "0.1"). Plain digits from 1e-5 up to
// 1e15, exponent form ("1e+20") outside that; -0 shows as "0".
#pragma once

#include <string>

namespace glb {

std::string formatNumber(float v);
std::string formatNumber(double v);

}  // namespace glb
