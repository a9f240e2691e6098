#pragma once

#include "DEVICE/draw_sink.h"

#include <cstdint>
#include <string>
#include <vector>

// In place of the render device for code that draws position-only vertices (three
// floats each) from memory: keeps every state call as a line of text and every draw
// with a copy of its vertices.
class CRecordingDrawSink : public IDrawSink {
public:
    // What ConvertVertexFlags answers for any flags: Direct3D's position-only format.
    static constexpr uint32_t kFormat = 0x002;

    struct t_draw {
        int type;
        uint32_t fvf;
        int count;
        std::vector<float> xyz;  // count vertices
    };

    int PushRenderState(int state) override { return Log("Push(" + std::to_string(state) + ")"); }
    int SetRenderState(int state, intptr_t value) override
    {
        return Log("Set(" + std::to_string(state) + ", " + std::to_string(value) + ")");
    }
    int PopRenderState(int state) override { return Log("Pop(" + std::to_string(state) + ")"); }
    uint32_t ConvertVertexFlags(uint32_t vertexFlags) override
    {
        Log("ConvertVertexFlags(" + std::to_string(vertexFlags) + ")");
        return kFormat;
    }
    int DrawPrimitive(int type, uint32_t fvf, const void *vertices, int count) override
    {
        Log("DrawPrimitive(" + std::to_string(type) + ")");
        const float *first = static_cast<const float *>(vertices);
        draws.push_back({type, fvf, count, std::vector<float>(first, first + 3 * (count > 0 ? count : 0))});
        return 1;
    }

    // Every vertex drawn since the last Clear, in order.
    std::vector<float> Vertices() const
    {
        std::vector<float> all;
        for (const t_draw &draw : draws)
            all.insert(all.end(), draw.xyz.begin(), draw.xyz.end());
        return all;
    }
    void Clear()
    {
        calls.clear();
        draws.clear();
    }

    std::vector<std::string> calls;
    std::vector<t_draw> draws;

private:
    int Log(const std::string &call)
    {
        calls.push_back(call);
        return 1;
    }
};
