/*
 * Fills and manages a brush's weight array. InitGradient empties the region, checks its arguments,
 * allocates data, has one filler compute every element with a spray weight, then passes the result
 * to ApplyFractal. Done frees the arrays and clears the sizes but keeps the spray and fractal
 * settings, so they carry over to the next filling. Copying duplicates both arrays, so each region
 * owns its own.
 */
#include "SCENE/EGRID/region.h"

#include "platform/win/crt_rand.h"

#include <cmath>
#include <cstdarg>
#include <cstddef>
#include <cstring>
#include <new>

namespace {

// Multiplied in size_t so that large sizes do not overflow int before the array is sized.
size_t ElementCount(int sx, int sy)
{
    return static_cast<size_t>(sx) * static_cast<size_t>(sy);
}

// A copy of n floats, or null for no source; a failed allocation is fatal, as in the
// sized constructors.
float *Duplicate(const float *source, size_t n)
{
    // A null source, as for an empty region or for fdata outside ApplyFractal, copies as null
    // without reading n.
    if (!source)
        return nullptr;
    float *copy = new (std::nothrow) float[n];
    ASSERT(copy);
    std::memcpy(copy, source, n * sizeof(float));
    return copy;
}

// Radial and linear shapes: the squared ellipse radius r2 of every element, from
// element-centred offsets with float half sizes, so that an odd brush has offset 0 at
// its centre element.
template <typename F>
void ForEachEllipseRadius(CRegion &region, F element)
{
    // Example: a 5-wide brush has bx 2.5, so element 2 gets u 0 and element 0 gets u -2, which
    // adds 4 / 6.25 = 0.64 to r2. r2 is 1 on the ellipse through the midpoints of the rectangle's
    // edges.
    const float bx = region.SizeX() / 2.0f;
    const float by = region.SizeY() / 2.0f;
    for (int y = 0; y < region.SizeY(); ++y) {
        const float v = y + 0.5f - by;
        for (int x = 0; x < region.SizeX(); ++x) {
            const float u = x + 0.5f - bx;
            region.Value(x, y) = element(v * v / (by * by) + u * u / (bx * bx));
        }
    }
}

}  // namespace

CRegion::CRegion() = default;

CRegion::CRegion(int sx, int sy) : sprayOn(0)
{
    ASSERT(sx > 0 && sy > 0);
    ASSERT(Allocate(sx, sy));
}

CRegion::CRegion(int sx, int sy, float v) : CRegion(sx, sy)
{
    Set(v);
}

CRegion::CRegion(const CRegion &other) : CRootObject(other)
{
    CopyFrom(other);
}

// The self check matters: Done would free the arrays that CopyFrom is about to read.
CRegion &CRegion::operator=(const CRegion &other)
{
    if (this != &other) {
        Done();
        CRootObject::operator=(other);
        CopyFrom(other);
    }
    return *this;
}

CRegion::~CRegion()
{
    Done();
}

void CRegion::CopyFrom(const CRegion &other)
{
    size_t n = ElementCount(other.sizeX, other.sizeY);
    data = Duplicate(other.data, n);
    fdata = Duplicate(other.fdata, n);
    sizeX = other.sizeX;
    sizeY = other.sizeY;
    sprayOn = other.sprayOn;
    sprayDensity = other.sprayDensity;
    fractalOn = other.fractalOn;
    fractalAmount = other.fractalAmount;
    fractalDepth = other.fractalDepth;
    seed = other.seed;
}

// Does not free an old array, so callers start from null or call Done first. On failure the sizes
// stay as they were, which InitGradient has already set to 0.
int CRegion::Allocate(int sx, int sy)
{
    data = new (std::nothrow) float[ElementCount(sx, sy)];
    if (!data)
        return 0;
    sizeX = sx;
    sizeY = sy;
    return 1;
}

// a is a double because va_start needs a last named parameter that no promotion
// changes; the gradients take it as a float.
int CRegion::InitGradient(int sx, int sy, int type, double first, ...)
{
    const float a = static_cast<float>(first);
    // Emptied before any check, so a rejected call also leaves the region empty.
    Done();
    bool known = type == kGradientConstant || type == kGradientRadial || type == kGradientLinear ||
                 type == kGradientFunction || type == kGradientFunction2;
    if (!known || sx <= 0 || sy <= 0 || !Allocate(sx, sy))
        return 0;

    va_list args;
    va_start(args, first);
    switch (type) {
    case kGradientConstant:
        InitGradientConstant(a);
        break;
    case kGradientRadial:
        InitGradientRadial(a, static_cast<float>(va_arg(args, double)));
        break;
    case kGradientLinear:
        InitGradientLinear(a, static_cast<float>(va_arg(args, double)));
        break;
    case kGradientFunction: {
        float b = static_cast<float>(va_arg(args, double));
        float c = static_cast<float>(va_arg(args, double));
        InitGradientFunction(a, b, c);
        break;
    }
    case kGradientFunction2:
        // The term count is a truncated toward zero: 3.7 gives 3.
        InitGradientFunction2(static_cast<int>(a), va_arg(args, float *));
        break;
    }
    va_end(args);

    // This fails only when the work array cannot be allocated. The region is then emptied, so no
    // half-made brush remains.
    if (!ApplyFractal()) {
        Done();
        return 0;
    }
    return 1;
}

void CRegion::Spray(int on, float density)
{
    sprayOn = on;
    // Stored as a percent for GenerateValue. Density 0.3 gives 30, and CrtRand() % 100 then passes
    // for remainders 0 to 29.
    sprayDensity = density * 100.0f;
}

void CRegion::Fractal(int on, int depth, float amount)
{
    fractalOn = on;
    fractalDepth = depth;
    fractalAmount = amount;
}

void CRegion::FractalNewSeed()
{
    seed = platform::CrtRand();
}

// lo and hi start from element 0. Example: {2, 4, 6} maps to {0, 0.5, 1}. When hi equals lo, every
// element becomes 0, and an empty region is left as it is.
void CRegion::Normalize()
{
    size_t n = ElementCount(sizeX, sizeY);
    float lo = 0.0f;
    float hi = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        if (i == 0 || data[i] < lo)
            lo = data[i];
        if (i == 0 || data[i] > hi)
            hi = data[i];
    }
    for (size_t i = 0; i < n; ++i)
        data[i] = hi > lo ? (data[i] - lo) / (hi - lo) : data[i] - lo;
}

void CRegion::Mul(float f)
{
    size_t n = ElementCount(sizeX, sizeY);
    for (size_t i = 0; i < n; ++i)
        data[i] *= f;
}

void CRegion::Set(float v)
{
    size_t n = ElementCount(sizeX, sizeY);
    for (size_t i = 0; i < n; ++i)
        data[i] = v;
}

void CRegion::Done()
{
    delete[] data;
    delete[] fdata;
    data = nullptr;
    fdata = nullptr;
    sizeX = 0;
    sizeY = 0;
}

float CRegion::Gauss()
{
    int s = 0;
    for (int i = 0; i < 5; ++i)
        s = static_cast<int>(platform::CrtRand() / static_cast<float>(platform::kCrtRandMax) * 200.0f + s);
    const float q = std::sqrt(600.0f);
    // Each step truncates the running sum to int, so s stays within 0 to 1000. s 0 gives
    // -sqrt(600), about -24.5, and s 1000 gives sqrt(600) * 1005 / 995, about 24.7.
    return s * 2.0f * q / 995.0f - q;
}

float CRegion::GenerateValue()
{
    if (!sprayOn)
        return 1.0f;
    return platform::CrtRand() % 100 < sprayDensity ? 1.0f : 0.0f;
}

float CRegion::FractalValue(int)
{
    return Gauss() > fractalAmount ? 1.0f : 0.0f;
}

int CRegion::InitGradientConstant(float a)
{
    size_t n = ElementCount(sizeX, sizeY);
    for (size_t i = 0; i < n; ++i)
        data[i] = GenerateValue() * a;
    return 1;
}

int CRegion::InitGradientRadial(float a, float b)
{
    // Example with a 1 and b 0: an element with r2 0.25 and spray weight 1 gets 0.75. Outside the
    // ellipse, or with weight 0, the fmax floor gives b.
    ForEachEllipseRadius(*this, [&](float r2) { return b + (a - b) * std::fmax(GenerateValue() * (1.0f - r2), 0.0f); });
    return 1;
}

int CRegion::InitGradientLinear(float a, float b)
{
    // The clamp keeps the cone at b outside the ellipse. With r2 0.25 (radius 0.5), a 1 and b 0,
    // the element gets 0.5.
    ForEachEllipseRadius(*this, [&](float r2) {
        return b + GenerateValue() * (a - b) * (1.0f - std::sqrt(std::fmin(r2, 1.0f)));
    });
    return 1;
}

// Plane offsets run from -half, not centred on the elements.
int CRegion::InitGradientFunction(float a, float b, float c)
{
    // For sizeY 4, v runs -2, -1, 0, 1. The spray weight multiplies c too, so a thinned element is
    // 0 rather than c.
    for (int y = 0; y < sizeY; ++y) {
        float v = y - sizeY / 2.0f;
        for (int x = 0; x < sizeX; ++x) {
            float u = x - sizeX / 2.0f;
            Value(x, y) = GenerateValue() * (a * u + b * v + c);
        }
    }
    return 1;
}

int CRegion::InitGradientFunction2(int n, float *table)
{
    // The base takes no spray weight. The first term reads table[0] and table[1], so n 3 reads
    // table[0] to table[3], and n below 2 adds nothing. Each term draws a fresh spray weight for
    // every element.
    Set(table[0]);
    for (int k = 0; k + 1 < n; ++k) {
        for (int y = 0; y < sizeY; ++y) {
            float v = y - sizeY / 2.0f;
            for (int x = 0; x < sizeX; ++x) {
                float u = x - sizeX / 2.0f;
                Value(x, y) += GenerateValue() * (u * table[2 * k] + v * table[2 * k + 1]);
            }
        }
    }
    return 1;
}
