/*
 * Checks the MD4 code through its required call order of Init, then Update, then Final. It
 * compares known input and digest pairs, the 32-bit fold MD4Hash32, and whether splitting the
 * input over two updates changes the result. DigestHex runs that sequence once and turns the 16
 * digest bytes into lowercase hex.
 */
#include "COMMON/md4.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

std::string DigestHex(const std::string &text)
{
    MD4_CTX context;
    MD4Init(&context);
    MD4Update(&context, text.data(), text.size());
    uint8_t digest[16];
    MD4Final(digest, &context);
    std::string hex;
    char pair[3];
    for (uint8_t byte : digest) {
        // Each byte becomes exactly two lowercase hex digits, and pair has room for those two plus
        // the terminator, so 16 bytes make the 32-character strings in the table.
        std::snprintf(pair, sizeof pair, "%02x", byte);
        hex += pair;
    }
    return hex;
}

TEST(MD4, MatchesTheReferenceVectors)
{
    const struct {
        const char *input;
        const char *digest;
    } cases[] = {
        {"", "31d6cfe0d16ae931b73c59d7e0c089c0"},
        {"a", "bde52cb31de33e46245e05fbdbd6fb24"},
        {"abc", "a448017aaf21d8525fc10ae87aa6729d"},
        {"message digest", "d9130a8164549fe818874806e1c7014b"},
        {"abcdefghijklmnopqrstuvwxyz", "d79e1c308aa5bbcdeea8ed63df412da9"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "043f8582f241db351ce627e153e7f0e4"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "e33b4ddc9c38f2199c3e7b164fcc0536"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DigestHex(c.input), c.digest) << '"' << c.input << '"';
}

TEST(MD4, FoldsTheDigestToThirtyTwoBits)
{
    EXPECT_EQ(MD4Hash32("abc", 3), 0x5DA10E2Eu);
    EXPECT_EQ(MD4Hash32("", 0), 0xC6F640B7u);
}

TEST(MD4, PiecewiseUpdatesGiveTheSameDigest)
{
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += char('a' + i % 26);
    // These splits sit around the 64-byte block and the 56-byte point where the length no longer
    // fits in the padding block. Splits of 55, 56 and 63 end the first update inside one block, 64
    // fills it exactly, and 65 and 200 run into later blocks, so the buffered remainder must carry
    // across updates.
    for (size_t split : {size_t(1), size_t(55), size_t(56), size_t(63), size_t(64), size_t(65), size_t(200)}) {
        MD4_CTX context;
        MD4Init(&context);
        MD4Update(&context, text.data(), split);
        MD4Update(&context, text.data() + split, text.size() - split);
        uint8_t pieces[16];
        MD4Final(pieces, &context);

        // The context is initialised again before the whole text is hashed, so the second digest
        // owes nothing to state left over from the first.
        MD4Init(&context);
        MD4Update(&context, text.data(), text.size());
        uint8_t whole[16];
        MD4Final(whole, &context);
        // Both digests are compared as raw byte strings, so a failure names the split that caused
        // it.
        EXPECT_EQ(std::string(pieces, pieces + 16), std::string(whole, whole + 16)) << "split " << split;
    }
}

}  // namespace
