#pragma once

#include "COMMON/dev_caps.h"

#include <string>

// What the configuration program asks of the machine; the program runs on the
// system's, its tests on their own.
class ISetupPlatform {
public:
    virtual ~ISetupPlatform() = default;

    // The graphics interface's version, as 0x800 for 8.0.
    virtual int DirectXVersion() = 0;
    // The capability record of a windowed 320 x 200 render device: 1, or 0 with the
    // reason in one line and the record untouched.
    virtual int ProbeDeviceCaps(t_dev_caps *caps, std::string *reason) = 0;
};

// The render layer's DirectX 8.1 and the probe on an offscreen device (device_probe.h).
ISetupPlatform &SystemSetupPlatform();
