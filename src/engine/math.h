// The engine's math: scalars, vectors, quaternions, matrices, colours and rectangles in one include.
#pragma once

#include "engine/math_color.h"
#include "engine/math_matrix.h"
#include "engine/math_quaternion.h"
#include "engine/math_ray.h"
#include "engine/math_rect.h"
#include "engine/math_vector.h"
#include "engine/mathf.h"
