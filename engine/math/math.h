// Everything in engine/math in one include.
#pragma once

#include "engine/math/color.h"
#include "engine/math/format.h"
#include "engine/math/mat4.h"
#include "engine/math/quat.h"
#include "engine/math/rect.h"
#include "engine/math/scalar.h"
#include "engine/math/vec.h"
