/*
 * Tests FillDevCaps, which turns a t_d3d_caps into a t_dev_caps record. The tests view that record
 * as 146 32-bit words. Fill first sets every byte to 0xAB, so any word FillDevCaps leaves
 * unwritten stands out. Everything sets every bit of the source. The last test reads the record a
 * live windowed device reports and checks that GetDeviceCaps copies the same record.
 */
#include "COMMON/config_record.h"
#include "DEVICE/dev_caps_fill.h"

#include "device_fixture.h"

#include <cstring>

using namespace platform;

namespace {

constexpr int kWords = 146;

struct t_words {
    uint32_t word[kWords];
};

t_words Words(const t_dev_caps &caps)
{
    t_words words;
    // The copy takes sizeof caps bytes, so the record must be no larger than the 146 words.
    std::memcpy(&words, &caps, sizeof caps);
    return words;
}

t_dev_caps Fill(const t_d3d_caps &source)
{
    t_dev_caps caps;
    std::memset(&caps, 0xAB, sizeof caps);
    FillDevCaps(source, &caps);
    return caps;
}

t_d3d_caps Everything()
{
    t_d3d_caps source;
    std::memset(&source, 0xFF, sizeof source);
    return source;
}

TEST(DevCaps, MaxLightsFollowsTheHardwareRule)
{
    struct {
        uint32_t reported;
        uint32_t hwTnl;
        uint32_t expected;
    } const cases[] = {
        {0, 0, 4},   {0, 1, 0},      {8, 1, 8},      {8, 0, 8},
        {511, 1, 511}, {512, 1, 512}, {1000, 1, 512}, {0xFFFFFFFFu, 1, 512},
    };
    // From the table: a reported 0 becomes 4 without hardware T&L but stays 0 with it. Counts up
    // to 512 pass through unchanged, and anything larger is cut to 512; for example, 1000 gives
    // 512.
    for (const auto &row : cases) {
        t_d3d_caps source = {};
        source.max_active_lights = row.reported;
        source.hw_tnl = row.hwTnl;
        EXPECT_EQ(Fill(source).max_lights, row.expected) << row.reported << " " << row.hwTnl;
    }
}

TEST(DevCaps, ConstantsAreOneAndReservedWordsZeroWhateverTheDevice)
{
    const int constants[] = {14, 18, 20, 22, 23, 24, 121};
    const int reserved[] = {2, 3, 6, 16, 17, 19, 21, 86, 87, 88, 90, 91, 93, 132, 133, 134, 135, 136, 137, 138, 139};
    // An all-zero source and an all-ones source must give the same fixed words, so those words
    // ignore the device.
    for (const t_d3d_caps &source : {t_d3d_caps(), Everything()}) {
        t_words words = Words(Fill(source));
        for (int index : constants)
            EXPECT_EQ(words.word[index], 1u) << "word " << index;
        for (int index : reserved)
            EXPECT_EQ(words.word[index], 0u) << "word " << index;
        // The format words are the device's to fill.
        for (int index = 140; index < kWords; ++index)
            EXPECT_EQ(words.word[index], 0u) << "word " << index;
    }
}

TEST(DevCaps, NPatchesIsTheDirect3DBitNotOne)
{
    t_d3d_caps source = {};
    EXPECT_EQ(Fill(source).npatches, 0u);
    source.npatches = 1;
    // A set npatches flag becomes 0x1000000 in the record, not 1.
    EXPECT_EQ(Fill(source).npatches, 0x1000000u);
}

TEST(DevCaps, BlendWordsComeFromTheirOwnPosition)
{
    t_d3d_caps source = {};
    source.src_blend = CapBit(BLENDCAP_DESTCOLOR);
    // The same blend bit set on the source side or the destination side lands in different words,
    // 97 or 110, so the two groups share no word.
    t_words words = Words(Fill(source));
    EXPECT_EQ(words.word[97], 1u);   // source DESTCOLOR
    EXPECT_EQ(words.word[110], 0u);  // destination DESTCOLOR

    source = {};
    source.dest_blend = CapBit(BLENDCAP_DESTCOLOR);
    words = Words(Fill(source));
    EXPECT_EQ(words.word[97], 0u);
    EXPECT_EQ(words.word[110], 1u);
}

TEST(DevCaps, GroupsKeepTheRecordsWordOrder)
{
    t_d3d_caps source = {};
    source.texture_ops = CapBit(TEXOPCAP_SUBTRACT) | CapBit(TEXOPCAP_ADD);
    source.z_cmp = CapBit(CMPCAP_NOTEQUAL);
    source.alpha_cmp = CapBit(CMPCAP_ALWAYS);
    source.stencil_ops = CapBit(STENCILCAP_ZERO);
    source.texture_filters = CapBit(FILTERCAP_MIPFLINEAR);
    source.raster = CapBit(RASTERCAP_ZTEST) | CapBit(RASTERCAP_WBUFFER);
    source.cull = CapBit(CULLCAP_CCW);
    source.max_texture_width = 4096;
    source.max_texture_height = 2048;
    t_words words = Words(Fill(source));
    std::vector<int> set;
    // Only the listed words may be non-zero: each bit set above lands in one word of its own, and
    // no other word is written.
    for (int index = 0; index < kWords; ++index) {
        if (words.word[index] != 0)
            set.push_back(index);
    }
    // 14, 18, 20, 22-24 and 121 are the constants; 4 the lights of a device without
    // hardware lighting; 15 the texture size.
    EXPECT_EQ(set, (std::vector<int>{4, 14, 15, 18, 20, 22, 23, 24, 25, 39, 40, 55, 56, 79, 84, 92, 120, 121, 130}));
    // Word 15 holds 2048, the height given above, not the width of 4096.
    EXPECT_EQ(words.word[15], 2048u);
}

TEST_F(DeviceTest, TheRecordOfThisDriver)
{
    ASSERT_EQ(Init(320, 200, DEVICEINIT_WINDOWED), 1);
    const t_dev_caps *caps = m_device->GetDevCaps();
    EXPECT_EQ(caps->hw_tnl, 1u);
    EXPECT_EQ(caps->max_lights, 8u);
    EXPECT_EQ(m_device->GetCapsLimit(), 8);
    EXPECT_EQ(m_device->GetCapsEntry(), static_cast<int>(caps->max_textures));
    EXPECT_EQ(caps->max_blend_stages, caps->max_textures);
    EXPECT_EQ(caps->texture_ops[TEXOPCAP_MODULATE], 1u);
    EXPECT_EQ(caps->texture_ops[TEXOPCAP_PREMODULATE], 0u);
    // llvmpipe decodes S3TC: DXT1, DXT3 and DXT5; never the premultiplied DXT2 and DXT4.
    EXPECT_EQ(std::vector<uint32_t>(caps->dxt, caps->dxt + 5), (std::vector<uint32_t>{1, 0, 1, 0, 1}));
    EXPECT_EQ(caps->argb8888, 1u);
    EXPECT_EQ(m_device->IsTextureFormatSupported(D3DFMT_A4R4G4B4), 1);
    EXPECT_EQ(m_device->IsTextureFormatSupported(D3DFMT_D24S8), 0);

    t_dev_caps again;
    EXPECT_EQ(m_device->GetDeviceCaps(&again), 1);
    // GetDeviceCaps fills the caller's record byte for byte the same as the one GetDevCaps points
    // to.
    EXPECT_EQ(std::memcmp(&again, caps, sizeof again), 0);
}

}  // namespace
