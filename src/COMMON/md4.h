#pragma once

#include <cstddef>
#include <cstdint>

// The MD4 message digest (RFC 1320) and the 32-bit value folded from it that stored
// level signatures are made of.

struct MD4_CTX {
    uint32_t state[4];
    uint32_t count[2];  // bit count, low word first
    uint8_t buffer[64];
};

void MD4Init(MD4_CTX *context);
void MD4Update(MD4_CTX *context, const void *bytes, size_t length);
// Writes the 16-byte digest and clears the context.
void MD4Final(uint8_t digest[16], MD4_CTX *context);

// The four little-endian words of the digest XORed together.
uint32_t MD4Hash32(const void *bytes, size_t length);
