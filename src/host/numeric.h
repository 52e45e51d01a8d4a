// The numeric habits the whole game shares, each in one place.
//
// Recorded runs replay bit for bit only while these hold, so none of them
// is to be "simplified":
// - State is 32-bit: floats and ints, stored after every expression.
// - Where an expression was specified with a 64-bit significand it is
//   computed in long double (80-bit x87 on both targets) and rounded once
//   when stored; that is why casts to long double sit in the middle of
//   ordinary-looking arithmetic.
// - Every float-to-int conversion truncates toward zero, negatives too.
// - Degrees become radians through the float factor below, not through pi
//   in double; sines and cosines are then taken in double.
// - The build uses -ffp-contract=off (no fused multiply-add) and never
//   -ffast-math.
#pragma once

#include <climits>
#include <cmath>

// 0.0174532924f: pi / 180 rounded to float, as the game always used it.
constexpr float kDegreesToRadians = 0.0174532924f;

// Degrees to radians with the float factor, the product taken at the
// precision of the argument and handed to the double sine and cosine.
inline double vx_num_Radians(long double degrees) { return static_cast<double>(degrees * kDegreesToRadians); }
inline long double vx_num_Sind(long double degrees) { return std::sin(vx_num_Radians(degrees)); }
inline long double vx_num_Cosd(long double degrees) { return std::cos(vx_num_Radians(degrees)); }

// Toward zero like a plain cast; a value past the int range gives the
// nearer bound and NaN gives 0, where the cast would be undefined.
inline int vx_num_Trunc(long double v) {
  if (!(v == v)) return 0;
  if (v >= static_cast<long double>(INT_MAX)) return INT_MAX;
  if (v <= static_cast<long double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(v);
}
