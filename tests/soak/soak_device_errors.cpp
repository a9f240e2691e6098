/*
 * While a CDeviceErrorWatch lives, it keeps the first debug output line that contains "D3D_error".
 * That line is stored in file-level state behind a mutex. The constructor clears the stored line
 * and installs the sink, and the destructor removes the sink.
 */
#include "soak_device_errors.h"

#include "platform/win/debug_output.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {

// The debug output's sink is a plain function: what it keeps lives here.
std::mutex s_deviceErrorLock;
std::string s_firstDeviceError;

// Every line still goes to stderr. Only the first matching line is stored, and later ones leave it
// as it is.
void WatchDebugLine(const char *text)
{
    std::fputs(text, stderr);
    if (!std::strstr(text, "D3D_error"))
        return;
    std::lock_guard<std::mutex> hold(s_deviceErrorLock);
    if (s_firstDeviceError.empty())
        s_firstDeviceError = text;
}

}  // namespace

CDeviceErrorWatch::CDeviceErrorWatch()
{
    std::lock_guard<std::mutex> hold(s_deviceErrorLock);
    s_firstDeviceError.clear();
    platform::SetDebugSink(WatchDebugLine);
}

CDeviceErrorWatch::~CDeviceErrorWatch()
{
    platform::SetDebugSink(nullptr);
}

std::string CDeviceErrorWatch::FirstError() const
{
    std::lock_guard<std::mutex> hold(s_deviceErrorLock);
    return s_firstDeviceError;
}
