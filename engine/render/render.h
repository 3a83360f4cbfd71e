// The renderer's public headers in one.
#pragma once

#include "engine/render/animator.h"
#include "engine/render/camera.h"
#include "engine/render/draw2d.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/module.h"
#include "engine/render/particles.h"
#include "engine/render/render_settings.h"
#include "engine/render/render_texture.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/render/trail.h"
