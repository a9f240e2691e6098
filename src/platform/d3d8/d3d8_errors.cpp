/*
 * Turns a result code into its name by a linear search of seven known codes. Any other code is
 * formatted in hexadecimal into one static buffer, so each call overwrites the text returned by
 * the last one.
 */
#include "platform/d3d8/d3d8_errors.h"

#include <cstdio>

namespace platform {

const char *D3DErrorText(HRESULT result)
{
    static const struct {
        HRESULT code;
        const char *text;
    } kNames[] = {
        {D3D_OK, "D3D_OK"},
        {E_FAIL, "E_FAIL"},
        {E_OUTOFMEMORY, "E_OUTOFMEMORY"},
        {D3DERR_NOTFOUND, "D3DERR_NOTFOUND"},
        {D3DERR_DEVICELOST, "D3DERR_DEVICELOST"},
        {D3DERR_NOTAVAILABLE, "D3DERR_NOTAVAILABLE"},
        {D3DERR_INVALIDCALL, "D3DERR_INVALIDCALL"},
    };
    for (const auto &name : kNames) {
        if (name.code == result)
            return name.text;
    }
    // Only unknown codes use this buffer; known names are string literals that stay valid.
    static char unknown[512];
    std::snprintf(unknown, sizeof unknown, "Unknown error 0x%08X", static_cast<unsigned>(result));
    return unknown;
}

}  // namespace platform
