/*
 * Binds ISetupPlatform to the running system: a single function-local CSystemSetupPlatform
 * forwards both questions to GetDirectXVersion and ProbeOffscreenDevice.
 */
#include "SETUP/setup_platform.h"

#include "SETUP/device_probe.h"

#include "OS/desktop.h"

namespace {

class CSystemSetupPlatform : public ISetupPlatform {
public:
    int DirectXVersion() override { return GetDirectXVersion(); }
    int ProbeDeviceCaps(t_dev_caps *caps, std::string *reason) override { return ProbeOffscreenDevice(caps, reason); }
};

}  // namespace

ISetupPlatform &SystemSetupPlatform()
{
    // Made on the first call; each later call returns the same object.
    static CSystemSetupPlatform platform;
    return platform;
}
