#pragma once

#include <cstdint>

// The few render-device operations that a batch drawer from memory needs: the terrain's
// level-of-detail grid draws through nothing else. The render device implements them
// (rend_device.h states their contracts); tests put a recorder in its place.
class IDrawSink {
public:
    virtual ~IDrawSink() = default;

    virtual int PushRenderState(int state) = 0;
    virtual int SetRenderState(int state, intptr_t value) = 0;
    virtual int PopRenderState(int state) = 0;
    virtual uint32_t ConvertVertexFlags(uint32_t vertexFlags) = 0;
    virtual int DrawPrimitive(int type, uint32_t fvf, const void *vertices, int count) = 0;
};
