// The profile list ("users.ini"), whose first line names the current profile.

#include "fuzz_file.h"

#include "MAIN/game_settings.h"
#include "MAIN/profile_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static CFuzzFile input("users.ini");
    CProfileList profiles;
    if (profiles.LoadProfiles(input.Write(data, size)) && profiles.GetCount() > 0)
        LevelStatesValueName(profiles.CurrentProfileName());
    return 0;
}
