#include "MAIN/application.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <new>

// A new application's music and sounds follow the game's defaults (both on) from its
// first moment, whatever the memory it is made in held before: all zero bytes would
// read as a configuration with both off.
TEST(ApplicationStart, MusicAndSoundsStartOnWhateverTheMemoryHeld)
{
    static_assert(alignof(CApplication) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__, "new[] aligns the memory");
    for (unsigned char fill : {0x00, 0xFF}) {
        SCOPED_TRACE(static_cast<int>(fill));
        std::unique_ptr<unsigned char[]> memory(new unsigned char[sizeof(CApplication)]);
        std::memset(memory.get(), fill, sizeof(CApplication));
        CApplication *app = new (memory.get()) CApplication;
        EXPECT_FALSE(app->Sound().MusicOff());
        EXPECT_FALSE(app->Sound().SoundsOff());
        app->~CApplication();
    }
}
