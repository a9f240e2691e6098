/*
 * Tests the texture server, which caches bitmaps by name with a reference count. The device's
 * GetBitmap either loads a file or returns the existing entry. ReleaseBitmap drops one reference
 * and removes the entry at zero. Report and Done print the table, and Done also empties it. SetUp
 * writes two small TGA files and takes the server from the device.
 */
#include "texture_fixture.h"

#include "DEVICE/texture_bitmap.h"
#include "DEVICE/texture_server.h"

using namespace platform;
using namespace fixtures;

namespace {

class TextureServer : public TextureTest {
protected:
    void SetUp() override
    {
        TextureTest::SetUp();
        // 64 bytes each: 4 x 4 and 8 x 2 pixels at 4 bytes a pixel.
        Write("a.tga", Tga32(4, 4, std::vector<uint8_t>(64, 9)));
        Write("b.tga", Tga32(8, 2, std::vector<uint8_t>(64, 9)));
        m_server = m_device->GetTextureServer();
        ASSERT_NE(m_server, nullptr);
    }

    CTextureServer *m_server = nullptr;
};

}  // namespace

TEST_F(TextureServer, OneNameSharesOneTextureUntilTheLastRelease)
{
    t_bitmap *first = m_device->GetBitmap("a.tga", 0);
    ASSERT_NE(first, nullptr);
    // A second request by the same name returns the same entry and raises its count to 2.
    EXPECT_EQ(m_device->GetBitmap("a.tga", 0), first);
    EXPECT_EQ(first->refcount, 2);
    EXPECT_NE(m_device->GetCachedBitmap(first), nullptr);
    m_device->ReleaseBitmap(first);
    // The count drops from 2 to 1, so the name stays registered.
    EXPECT_EQ(m_server->FindBitmap("a.tga"), first);
    EXPECT_EQ(first->refcount, 1);
    m_device->ReleaseBitmap(first);
    // The last release removes the name.
    EXPECT_EQ(m_server->FindBitmap("a.tga"), nullptr);
}

TEST_F(TextureServer, PrivateCopiesAndLetterCase)
{
    t_bitmap *copy1 = m_device->GetBitmap("a.tga", BITMAP_PRIVATE);
    t_bitmap *copy2 = m_device->GetBitmap("a.tga", BITMAP_PRIVATE);
    ASSERT_NE(copy1, nullptr);
    ASSERT_NE(copy2, nullptr);
    EXPECT_NE(copy1, copy2);
    // A shared request after them finds the earliest.
    EXPECT_EQ(m_device->GetBitmap("a.tga", 0), copy1);
    // copy1 took the shared reference, so its count is 2 while copy2's stays 1.
    EXPECT_EQ(copy1->refcount, 2);
    EXPECT_EQ(copy2->refcount, 1);

    // The path layer finds the same file, but the names are two entries.
    t_bitmap *upper = m_device->GetBitmap("A.TGA", 0);
    ASSERT_NE(upper, nullptr);
    EXPECT_NE(upper, copy1);
    // The entry keeps the name as it was requested, letter case included.
    EXPECT_STREQ(m_server->GetBitmapName(upper), "A.TGA");
}

TEST_F(TextureServer, NullAndNoneHandles)
{
    int width = 0, height = 0, bpp = 0, alpha = 77;
    // A null handle sets width, height and bpp to -1 and leaves alpha at 77.
    m_server->GetBitmapInfo(nullptr, &width, &height, &bpp, &alpha);
    EXPECT_EQ(width, -1);
    EXPECT_EQ(height, -1);
    EXPECT_EQ(bpp, -1);
    EXPECT_EQ(alpha, 77);
    // An all-ones handle is not a registered entry, so it gives null.
    EXPECT_EQ(m_server->GetCachedBitmap(reinterpret_cast<t_bitmap *>(~uintptr_t(0))), nullptr);
    EXPECT_EQ(m_server->GetCachedBitmap(nullptr), nullptr);
    EXPECT_EQ(m_server->GetTextureBitmap(nullptr), nullptr);
    EXPECT_EQ(m_server->GetBitmapName(nullptr), nullptr);
    m_server->ReleaseBitmap(nullptr);
    EXPECT_EQ(m_device->GetBitmap(nullptr, 0), nullptr);
}

TEST_F(TextureServer, AFailedLoadRegistersNothing)
{
    CapturedLog log;
    EXPECT_EQ(m_device->GetBitmap("missing.tga", 0), nullptr);
    EXPECT_EQ(m_server->FindBitmap("missing.tga"), nullptr);
    // Exactly one log line names the file, and nothing is registered under the name.
    EXPECT_EQ(log.str(), "Cannot load missing.tga image header\n");
}

// The texture options of the default services: 2 bytes a pixel, no compression.
TEST_F(TextureServer, InfoAndTheBackslashPathsOfTheGame)
{
    Write("DATA/TEXTURES/font.tga", Tga32(16, 8, std::vector<uint8_t>(512, 200)));
    // The backslash path finds the file written with slashes. bpp comes from the default texture
    // options, 2, not from the file's 4.
    t_bitmap *font = m_device->GetBitmap("DATA\\TEXTURES\\font.tga", 0x600);
    ASSERT_NE(font, nullptr);
    int width = 0, height = 0, bpp = 0;
    m_device->GetBitmapInfo(font, &width, &height, &bpp);
    EXPECT_EQ(width, 16);
    EXPECT_EQ(height, 8);
    EXPECT_EQ(bpp, 2);
    EXPECT_EQ(m_server->GetTextureBitmap(font)->GetAlpha(), 0);
}

TEST_F(TextureServer, ReportAndDoneLines)
{
    CapturedLog log;
    m_server->Done();
    EXPECT_EQ(log.str(), "");
    m_server->Report();
    // An empty table still prints the header and totals lines.
    EXPECT_EQ(log.str(), "------ loaded textures ------\n0 total texture(s), memory occupied 0.000 kB\n");

    ASSERT_NE(m_device->GetBitmap("b.tga", BITMAP_32BIT), nullptr);
    ASSERT_NE(m_device->GetBitmap("a.tga", 0), nullptr);
    ASSERT_NE(m_device->GetBitmap("a.tga", 0), nullptr);
    log.Clear();
    // Entries print a before b although b was loaded first. Memory is 4 x 4 x 2 + 8 x 2 x 4 = 32 +
    // 64 = 96 bytes, and 96 / 1024 = 0.094 kB, with BITMAP_32BIT giving b its 4 bytes.
    m_server->Report();
    EXPECT_EQ(log.str(), "------ loaded textures ------\n"
                         "\"a.tga\" , size 4x4, bpp 2, alpha 0, refcnt 2\n"
                         "\"b.tga\" , size 8x2, bpp 4, alpha 0, refcnt 1\n"
                         "2 total texture(s), memory occupied 0.094 kB\n");
    log.Clear();
    // Done lists the entries still referenced, then drops them all, so the lookup below finds
    // nothing.
    m_server->Done();
    EXPECT_EQ(log.str(), "CTextureServer::Done():: 2 l_bitmaps still referenced:\n"
                         "\"a.tga\" , refcnt 2\n"
                         "\"b.tga\" , refcnt 1\n");
    EXPECT_EQ(m_server->FindBitmap("a.tga"), nullptr);
}
