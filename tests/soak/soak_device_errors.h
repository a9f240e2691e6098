#pragma once

#include <string>

// While it lives, the program's debug output goes on to standard error as before, and
// the first device error in it ("D3D_error") is kept: an ordinary session has none.
class CDeviceErrorWatch {
public:
    CDeviceErrorWatch();
    ~CDeviceErrorWatch();
    CDeviceErrorWatch(const CDeviceErrorWatch &) = delete;
    CDeviceErrorWatch &operator=(const CDeviceErrorWatch &) = delete;

    // The first line that reported a device error; empty while there is none.
    std::string FirstError() const;
};
