/*
 * Checks three things: the texture options derived from the configuration record, the defaults
 * answered before any application services are installed, and the physical memory figure in
 * megabytes.
 */
#include "OS/app_services.h"
#include "OS/texture_options.h"
#include "platform/win/memory_status.h"

#include <gtest/gtest.h>

TEST(TextureOptions, FromTheConfigurationRecord)
{
    t_config config = {};
    struct t_row {
        uint32_t maxTexSize, noCompress, dxt1, dxt5;
        int options[6];  // kinds 0 to 5
    };
    // Kind 1 is 1024 when max_tex_size is 512 but equals max_tex_size in the other rows. Kind 2 is
    // 1 only when compression is allowed and a dxt capability is set. Kinds 0, 3, 4 and 5 stay
    // fixed.
    const t_row rows[] = {
        {512, 0, 0, 0, {2, 1024, 0, 512, 256, 0}},
        {256, 0, 1, 0, {2, 256, 1, 512, 256, 0}},
        {64, 0, 0, 1, {2, 64, 1, 512, 256, 0}},
        {128, 1, 1, 1, {2, 128, 0, 512, 256, 0}},
    };
    for (const t_row &row : rows) {
        config.max_tex_size = row.maxTexSize;
        config.no_tex_compress = row.noCompress;
        config.caps.dxt[0] = row.dxt1;
        config.caps.dxt[4] = row.dxt5;
        for (int kind = 0; kind < 6; ++kind)
            EXPECT_EQ(TextureOption(config, kind), row.options[kind]) << row.maxTexSize << ", kind " << kind;
        EXPECT_EQ(TextureOption(config, -1), 0);
    }
}

// Before the application installs itself: the game defaults with no capability record.
TEST(TextureOptions, DefaultServicesAnswerTheGameDefaults)
{
    SetAppServices(nullptr);
    // These are the same answers as the first row above: max_tex_size 512 and no dxt capability.
    const int expected[5] = {2, 1024, 0, 512, 256};
    for (int kind = 0; kind < 5; ++kind)
        EXPECT_EQ(g_AppServices->GetTextureOption(kind), expected[kind]);
}

TEST(TextureOptions, PhysicalMemoryIsTheMachinesInMegabytes)
{
    EXPECT_GT(g_PhysicalMemoryMB, 0);
    // Shifting by 20 turns bytes into whole megabytes, rounding down.
    EXPECT_EQ(static_cast<uint64_t>(g_PhysicalMemoryMB), platform::TotalPhysicalMemory() >> 20);
}
