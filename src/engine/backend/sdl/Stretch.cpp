/*
 * Scales 32-bit pixels bilinearly in fixed point, any band of result rows at a time. Both entry
 * points take their vertical positions from the same Sampling call, so the source rows one reports
 * are the rows the other reads. Positions and edges follow from the whole destination size, not
 * the band's, so bands made separately join without a seam.
 */
#include "engine/backend/sdl/Stretch.h"

#include <algorithm>
#include <vector>

namespace engine {

namespace {

// SDL's fixed point: positions in 16.16, weights of 7 bits.
constexpr int kPrecision = 7;
constexpr int kFracOne = 1 << kPrecision;
constexpr int kFpOne = 1 << 16;

// Only for fp >= 0: the cast would turn -16384 into index 65535, so Sampling tests for negative
// positions first.
int SrcIndex(std::int64_t fp) {
    return static_cast<int>(static_cast<std::uint32_t>(fp) >> 16);
}
// The top 7 of the 16 fraction bits: 0x4000, a quarter, gives 32 of 128.
int Frac(std::int64_t fp) {
    return static_cast<int>(static_cast<std::uint32_t>(fp >> (16 - kPrecision)) & (kFracOne - 1));
}

// Where each of the dst pixels along one axis samples: the first source index, the weight
// of the next one, and whether it has a next one (the edges repeat their pixel).
struct Axis {
    std::vector<int> index, frac;
    std::vector<bool> pair;
};

// Samples `count` pixels starting at `from`, out of dstN. For srcN 2 and dstN 4 the step is 32768
// and the positions are -16384, 16384, 49152 and 81920: indexes 0, 0, 0, 1 with weights 0, 32, 96,
// 0, the first and last being edges. dstN divides, so it must not be zero.
Axis Sampling(int srcN, int dstN, int from, int count) {
    const int step = static_cast<int>((static_cast<std::uint32_t>(srcN) << 16) /
                                      static_cast<std::uint32_t>(dstN));
    // The first pixel's centre, rounded as SDL rounds it.
    const std::int64_t half = kFpOne / 2;
    const std::int64_t hi = static_cast<std::int64_t>(step) * (half >> 16);
    const std::int64_t lo = static_cast<std::int64_t>(step) * (half & 0xFFFF);
    const std::int64_t start = hi + ((lo + 0x8000) >> 16) - kFpOne / 2;
    int leftPad = 0, rightPad = 0;
    std::int64_t fp = start;
    // Runs over all dstN pixels even for a short band. Blending needs a following source pixel, so
    // srcN - 2 is the last index that is not an edge.
    for (int i = 0; i < dstN; ++i, fp += step) {
        if (fp < 0)
            ++leftPad;
        else if (SrcIndex(fp) > srcN - 2)
            ++rightPad;
    }
    Axis a;
    a.index.resize(count);
    a.frac.resize(count);
    a.pair.resize(count);
    for (int k = 0; k < count; ++k) {
        const int i = from + k;
        const std::int64_t p = start + static_cast<std::int64_t>(i) * step;
        const bool inside = !(i < leftPad || i > dstN - 1 - rightPad);
        a.index[k] = inside ? SrcIndex(p) : (i < leftPad ? 0 : srcN - 1);
        a.frac[k] = inside ? Frac(p) : 0;
        a.pair[k] = inside;
    }
    return a;
}

}  // namespace

void StretchSourceRows(int srcH, int dstH, int firstRow, int rows, int& first, int& last) {
    const Axis v = Sampling(srcH, dstH, firstRow, rows);
    // With no rows these values remain: an empty range, first above last.
    first = srcH;
    last = -1;
    for (int k = 0; k < rows; ++k) {
        first = std::min(first, v.index[k]);
        last = std::max(last, v.index[k] + (v.pair[k] ? 1 : 0));
    }
}

void StretchLinearRows(const RowSource& src, int srcW, int srcH, std::uint8_t* out, int outPitch,
                       int dstW, int dstH, int firstRow, int rows) {
    const Axis v = Sampling(srcH, dstH, firstRow, rows);
    const Axis h = Sampling(srcW, dstW, 0, dstW);
    // Each column's two source pixels (their byte offsets) and the weight of the second.
    std::vector<int> left(static_cast<std::size_t>(dstW)), right(left.size()), w0(left.size());
    for (int j = 0; j < dstW; ++j) {
        left[static_cast<std::size_t>(j)] = h.index[static_cast<std::size_t>(j)] * 4;
        right[static_cast<std::size_t>(j)] =
            left[static_cast<std::size_t>(j)] + (h.pair[static_cast<std::size_t>(j)] ? 4 : 0);
        w0[static_cast<std::size_t>(j)] = h.frac[static_cast<std::size_t>(j)];
    }
    for (int k = 0; k < rows; ++k) {
        // Both row pointers are read together below, so the source must keep the first row valid
        // while it supplies the second.
        const std::uint8_t* r0 = src(v.index[static_cast<std::size_t>(k)]);
        const std::uint8_t* r1 = v.pair[static_cast<std::size_t>(k)]
                                     ? src(v.index[static_cast<std::size_t>(k)] + 1)
                                     : r0;
        // fh0 weighs the lower row r1, fh1 the upper row r0, and they add up to 128. With fh0 32
        // and fw0 0, 100 above 200 gives (100 * 96 + 200 * 32) * 128 >> 14 = 125.
        const int fh0 = v.frac[static_cast<std::size_t>(k)], fh1 = kFracOne - fh0;
        std::uint8_t* o = out + static_cast<std::ptrdiff_t>(k) * outPitch;
        for (int j = 0; j < dstW; ++j, o += 4) {
            const std::uint8_t* a = r0 + left[static_cast<std::size_t>(j)];
            const std::uint8_t* b = r1 + left[static_cast<std::size_t>(j)];
            const std::uint8_t* c = r0 + right[static_cast<std::size_t>(j)];
            const std::uint8_t* d = r1 + right[static_cast<std::size_t>(j)];
            const int fw0 = w0[static_cast<std::size_t>(j)], fw1 = kFracOne - fw0;
            // Down first, then across, rounding once at the end, as SDL does.
            o[0] = static_cast<std::uint8_t>(
                ((a[0] * fh1 + b[0] * fh0) * fw1 + (c[0] * fh1 + d[0] * fh0) * fw0) >>
                (2 * kPrecision));
            o[1] = static_cast<std::uint8_t>(
                ((a[1] * fh1 + b[1] * fh0) * fw1 + (c[1] * fh1 + d[1] * fh0) * fw0) >>
                (2 * kPrecision));
            o[2] = static_cast<std::uint8_t>(
                ((a[2] * fh1 + b[2] * fh0) * fw1 + (c[2] * fh1 + d[2] * fh0) * fw0) >>
                (2 * kPrecision));
            o[3] = static_cast<std::uint8_t>(
                ((a[3] * fh1 + b[3] * fh0) * fw1 + (c[3] * fh1 + d[3] * fh0) * fw0) >>
                (2 * kPrecision));
        }
    }
}

}  // namespace engine
