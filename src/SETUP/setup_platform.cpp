#include "SETUP/setup_platform.h"

#include "SETUP/device_probe.h"

namespace {

// The render layer stands where DirectX 8.1 stood.
constexpr int kDirectX81 = 0x801;

class CSystemSetupPlatform : public ISetupPlatform {
public:
    int DirectXVersion() override { return kDirectX81; }
    int ProbeDeviceCaps(t_dev_caps *caps, std::string *reason) override { return ProbeOffscreenDevice(caps, reason); }
};

}  // namespace

ISetupPlatform &SystemSetupPlatform()
{
    static CSystemSetupPlatform platform;
    return platform;
}
