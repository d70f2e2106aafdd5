#pragma once
// Bilinear scaling of 32-bit pixels that gives exactly what SDL_SoftStretchLinear gives, but
// can make any run of the result's rows on its own and reads the source a row at a time:
// a tall picture kept in bands is scaled one band of the result at a time, and only the
// source rows those need are decoded. tests/engine/StretchTest.cpp holds it to SDL's.
#include <cstdint>
#include <functional>

namespace engine {

// Source row `y` (0 .. srcH-1) of the part being scaled, from its left edge.
using RowSource = std::function<const std::uint8_t*(int y)>;

// Writes rows [firstRow, firstRow + rows) of the srcW x srcH -> dstW x dstH scaling into
// `out` (pitch `outPitch`), the first of them at out's first row.
void StretchLinearRows(const RowSource& src, int srcW, int srcH, std::uint8_t* out, int outPitch,
                       int dstW, int dstH, int firstRow, int rows);

// The source rows [first, last] that rows [firstRow, firstRow + rows) of the result read.
void StretchSourceRows(int srcH, int dstH, int firstRow, int rows, int& first, int& last);

}  // namespace engine
