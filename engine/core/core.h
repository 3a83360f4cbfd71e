// Everything a behaviour needs from the engine core.
#pragma once

#include "engine/core/component.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/object.h"
#include "engine/core/random.h"
#include "engine/core/ref.h"
#include "engine/core/registry.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/scene_manager.h"
#include "engine/core/screen.h"
#include "engine/core/single_instance.h"
#include "engine/core/time.h"
#include "engine/core/trace.h"
#include "engine/math/math.h"
