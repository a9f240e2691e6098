#include "COMMON/fast_sqrt.h"

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

constexpr int kMantissaBits = 23;
constexpr uint32_t kMantissaMask = (1u << kMantissaBits) - 1;
constexpr int kExponentBias = 127;

// Entry (odd << 7 | top seven mantissa bits) holds the mantissa of the square root at
// the lower end of that range: sqrt(1.m) for an even exponent, sqrt(2 x 1.m) for an odd
// one. Taking the lower end keeps the error one-sided and makes 1.0 (index 0) exact.
struct t_sqrt_table {
    uint32_t mantissa[256];

    t_sqrt_table()
    {
        for (int index = 0; index < 256; ++index) {
            const double low = (1.0 + (index & 127) / 128.0) * ((index & 128) ? 2.0 : 1.0);
            const double root = std::sqrt(low);
            mantissa[index] = static_cast<uint32_t>((root - 1.0) * (1 << kMantissaBits) + 0.5);
        }
    }
};

const t_sqrt_table s_table;

}  // namespace

float FastSqrt(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    const int exponent = static_cast<int>((bits >> kMantissaBits) & 0xFF);
    if ((bits & 0x80000000u) || exponent == 0)
        return 0.0f;
    const int unbiased = exponent - kExponentBias;
    const int index = ((unbiased & 1) << 7) | static_cast<int>((bits & kMantissaMask) >> (kMantissaBits - 7));
    // An arithmetic shift: -3 halves to -2, and the odd remainder sits in the table.
    const int rootExponent = (unbiased >> 1) + kExponentBias;
    const uint32_t rootBits = (static_cast<uint32_t>(rootExponent) << kMantissaBits) | s_table.mantissa[index];
    float root;
    std::memcpy(&root, &rootBits, sizeof root);
    return root;
}
