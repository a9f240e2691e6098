/*
 * Computes MD4 digests. MD4Init sets the chaining state, MD4Update gathers input into 64-byte
 * blocks and runs Transform on each full one, and MD4Final pads, appends the bit length and writes
 * the state out as the digest. A context must go through Init, any number of Updates, then Final;
 * Final zeroes it, so it needs Init again. MD4Hash32 runs the whole sequence on one buffer and
 * folds the digest to 32 bits.
 */
#include "COMMON/md4.h"

#include <cstring>

namespace {

inline uint32_t F(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (~x & z); }
inline uint32_t G(uint32_t x, uint32_t y, uint32_t z) { return (x & y) | (x & z) | (y & z); }
inline uint32_t H(uint32_t x, uint32_t y, uint32_t z) { return x ^ y ^ z; }
// n is between 3 and 19 in every call here, so neither shift reaches 32.
inline uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

inline void Round1(uint32_t &a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s)
{
    a = RotateLeft(a + F(b, c, d) + x, s);
}
inline void Round2(uint32_t &a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s)
{
    a = RotateLeft(a + G(b, c, d) + x + 0x5A827999u, s);
}
inline void Round3(uint32_t &a, uint32_t b, uint32_t c, uint32_t d, uint32_t x, int s)
{
    a = RotateLeft(a + H(b, c, d) + x + 0x6ED9EBA1u, s);
}

uint32_t ReadLittleEndian(const uint8_t *p)
{
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

void WriteLittleEndian(uint8_t *p, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        p[i] = uint8_t(value >> (8 * i));
}

void Transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i)
        x[i] = ReadLittleEndian(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];

    // Round 1 takes the message words in order 0 to 15.
    for (int i = 0; i < 16; i += 4) {
        Round1(a, b, c, d, x[i + 0], 3);
        Round1(d, a, b, c, x[i + 1], 7);
        Round1(c, d, a, b, x[i + 2], 11);
        Round1(b, c, d, a, x[i + 3], 19);
    }
    // Round 2 takes the words by column: 0, 4, 8, 12, then 1, 5, 9, 13, and so on.
    for (int i = 0; i < 4; ++i) {
        Round2(a, b, c, d, x[i + 0], 3);
        Round2(d, a, b, c, x[i + 4], 5);
        Round2(c, d, a, b, x[i + 8], 9);
        Round2(b, c, d, a, x[i + 12], 13);
    }
    // With offsets 0, 8, 4, 12 inside each group, round 3 takes words 0, 8, 4, 12, 2, 10, 6, 14,
    // 1, 9, 5, 13, 3, 11, 7, 15.
    static const int kRound3Order[4] = {0, 2, 1, 3};
    for (int i : kRound3Order) {
        Round3(a, b, c, d, x[i + 0], 3);
        Round3(d, a, b, c, x[i + 8], 9);
        Round3(c, d, a, b, x[i + 4], 11);
        Round3(b, c, d, a, x[i + 12], 15);
    }

    // Adding to the state, rather than replacing it, chains each block's result into the next.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

}  // namespace

void MD4Init(MD4_CTX *context)
{
    context->state[0] = 0x67452301u;
    context->state[1] = 0xefcdab89u;
    context->state[2] = 0x98badcfeu;
    context->state[3] = 0x10325476u;
    context->count[0] = context->count[1] = 0;
}

void MD4Update(MD4_CTX *context, const void *bytes, size_t length)
{
    const uint8_t *input = static_cast<const uint8_t *>(bytes);
    // The bytes already buffered are the bit count in bytes, modulo 64.
    size_t index = (context->count[0] >> 3) & 0x3F;

    // The 64-bit bit count is updated before any transform and wraps modulo 2^64.
    uint64_t bits = (uint64_t(context->count[1]) << 32 | context->count[0]) + uint64_t(length) * 8;
    context->count[0] = uint32_t(bits);
    context->count[1] = uint32_t(bits >> 32);

    size_t partLength = 64 - index;
    size_t i = 0;
    // For example, with 10 bytes buffered and 100 added, 54 complete the buffer. No further full
    // block fits (54 + 64 > 100), and the last 46 bytes start a new buffer.
    if (length >= partLength) {
        std::memcpy(context->buffer + index, input, partLength);
        Transform(context->state, context->buffer);
        for (i = partLength; i + 63 < length; i += 64)
            Transform(context->state, input + i);
        index = 0;
    }
    if (length > i)
        std::memcpy(context->buffer + index, input + i, length - i);
}

void MD4Final(uint8_t digest[16], MD4_CTX *context)
{
    uint8_t bitCount[8];
    // The length is captured before padding because padding goes through MD4Update and changes
    // count too.
    WriteLittleEndian(bitCount, context->count[0]);
    WriteLittleEndian(bitCount + 4, context->count[1]);

    static const uint8_t kPadding[64] = {0x80};
    size_t index = (context->count[0] >> 3) & 0x3F;
    // Padding ends the data 8 bytes short of a block boundary. For example, index 60 pads 60
    // bytes, so the 8 length bytes complete the second block at byte 128.
    size_t padLength = index < 56 ? 56 - index : 120 - index;
    MD4Update(context, kPadding, padLength);
    MD4Update(context, bitCount, 8);

    for (int i = 0; i < 4; ++i)
        WriteLittleEndian(digest + 4 * i, context->state[i]);
    // Clears the state and the buffered input so nothing of the message remains in the context.
    std::memset(context, 0, sizeof *context);
}

uint32_t MD4Hash32(const void *bytes, size_t length)
{
    MD4_CTX context;
    MD4Init(&context);
    MD4Update(&context, bytes, length);
    uint8_t digest[16];
    MD4Final(digest, &context);
    return ReadLittleEndian(digest) ^ ReadLittleEndian(digest + 4) ^ ReadLittleEndian(digest + 8) ^
           ReadLittleEndian(digest + 12);
}
