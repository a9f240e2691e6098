// The render device's draw throughput against plain GL issuing the same triangles and
// states on the same context, in the same run: (a) one draw of 10 000 triangles from a
// vertex buffer; (b) 1 000 draws of 10 triangles from memory, with a render-state change
// and a texture bind between draws. Each iteration ends with glFinish. The two sides take
// turns in several rounds, each going first in every other round, so that neither gains
// from a warm start. Prints the median triangles per second of both and the ratio
// device / plain GL. Run with SDL_VIDEODRIVER=offscreen
// for Mesa's llvmpipe without a display.

#include "DEVICE/d3d8_render.h"
#include "DEVICE/test_texture.h"
#include "platform/d3d8/d3d8_device.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <functional>
#include <vector>

using namespace platform;

namespace {

constexpr int kViewport = 64;
constexpr int kBigDraw = 10000;   // triangles in draw (a)
constexpr int kSmallDraws = 1000; // draws in (b)
constexpr int kSmallDraw = 10;    // triangles each
constexpr int kRounds = 5;

struct t_vertex {
    float x, y, z;
    uint32_t color;
    float u, v;
};
constexpr uint32_t kFormat = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;

// Small triangles spread over the clip square, nearer ones first.
std::vector<t_vertex> Triangles(int count)
{
    std::vector<t_vertex> vertices;
    for (int i = 0; i < count; ++i) {
        float x = -1 + 2.0f * (i % 97) / 97, y = -1 + 2.0f * (i / 97 % 97) / 97, z = 0.1f + 0.8f * i / count;
        uint32_t color = 0xFF000000u | (static_cast<uint32_t>(i) * 2654435761u >> 8);
        vertices.push_back({x, y, z, color, 0, 0});
        vertices.push_back({x + 0.1f, y, z, color, 1, 0});
        vertices.push_back({x, y - 0.1f, z, color, 0, 1});
    }
    return vertices;
}

// One round of iterations, in triangles per second.
double Rate(int trianglesPerIteration, int iterations, const std::function<void()> &iteration)
{
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < iterations; ++i) {
        iteration();
        glFinish();
    }
    std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
    return trianglesPerIteration * static_cast<double>(iterations) / seconds.count();
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// kRounds rounds of both sides, the device first in even rounds and plain GL first in
// odd ones; the median rate of each.
void TakeTurns(const std::function<double()> &deviceRound, const std::function<double()> &plainRound, double *device,
               double *plain)
{
    std::vector<double> deviceRates, plainRates;
    for (int round = 0; round < kRounds; ++round) {
        if (round % 2 == 0)
            deviceRates.push_back(deviceRound());
        plainRates.push_back(plainRound());
        if (round % 2 == 1)
            deviceRates.push_back(deviceRound());
    }
    *device = Median(deviceRates);
    *plain = Median(plainRates);
}

void Report(const char *what, double device, double plain)
{
    std::printf("%s\n  device %10.0f triangles/s   plain GL %10.0f triangles/s   device / plain GL %.2f\n", what,
                device, plain, device / plain);
}

// The plain GL counterpart of the device's state after SetUp: identity matrices (the
// device also remaps depth, which costs nothing per draw), texture modulated by the
// vertex colour, depth test, lighting off.
void PlainState(GLuint texture)
{
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    for (int unit = 1; unit < 8; ++unit) {
        g_GL.ActiveTexture(GL_TEXTURE0 + unit);
        glDisable(GL_TEXTURE_2D);
    }
    g_GL.ActiveTexture(GL_TEXTURE0);
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
    glDisable(GL_LIGHTING);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_CULL_FACE);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_SECONDARY_COLOR_ARRAY);
}

// base: the caller's memory, or 0 for the bound buffer.
void PlainArrays(uintptr_t base)
{
    auto at = [base](size_t offset) { return reinterpret_cast<const void *>(base + offset); };
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_COLOR_ARRAY);
    glVertexPointer(3, GL_FLOAT, sizeof(t_vertex), at(offsetof(t_vertex, x)));
    glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, sizeof(t_vertex), at(offsetof(t_vertex, color)));
    g_GL.ClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    glTexCoordPointer(2, GL_FLOAT, sizeof(t_vertex), at(offsetof(t_vertex, u)));
}

}  // namespace

int main()
{
    CRendDeviceDX8 device;
    if (!device.Init(kViewport, kViewport, 4, DEVICEINIT_WINDOWED | DEVICEINIT_DEPTH | DEVICEINIT_STENCIL, nullptr)) {
        std::fprintf(stderr, "device_draw: no render device (try SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }
    CD3DDevice *d3d = device.GetD3DDevice();
    std::printf("device_draw on %s, %d x %d pixels\n", reinterpret_cast<const char *>(glGetString(GL_RENDERER)),
                kViewport, kViewport);

    const uint32_t texels[2][4] = {{0xFFFFFFFF, 0xFFC0C0C0, 0xFFC0C0C0, 0xFFFFFFFF},
                                   {0xFF808080, 0xFFFFFFFF, 0xFFFFFFFF, 0xFF808080}};
    CTestTexture *textures[2] = {new CTestTexture(d3d, 2, 2, texels[0]), new CTestTexture(d3d, 2, 2, texels[1])};

    std::vector<t_vertex> big = Triangles(kBigDraw);
    std::vector<t_vertex> small = Triangles(kSmallDraw);
    uint32_t flags = VERTEXFLAG_XYZ | VERTEXFLAG_DIFFUSE | 0x400;
    t_dx8_vbuffer *buffer = device.InitVertexBuffer(static_cast<int>(big.size()), flags, BUFFERFLAG_WRITEONLY);
    std::copy(big.begin(), big.end(), static_cast<t_vertex *>(device.LockVertexBuffer(buffer, 1)));
    device.UnlockVertexBuffer(buffer);
    GLuint plainBuffer = 0;
    g_GL.GenBuffers(1, &plainBuffer);
    g_GL.BindBuffer(GL_ARRAY_BUFFER, plainBuffer);
    g_GL.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(big.size() * sizeof(t_vertex)), big.data(),
                    GL_STATIC_DRAW);
    g_GL.BindBuffer(GL_ARRAY_BUFFER, 0);

    auto deviceState = [&] {
        // The plain GL side's turn changed the context behind the device's back.
        d3d->ForgetSentBindings();
        device.SetRenderState(RENDERSTATE_LIGHTING, 0);
        device.SetRenderState(RENDERSTATE_CULLMODE, CULLMODE_NONE);
        device.SetVertexShader(kFormat);
        device.SetStageTexture(0, textures[0]);
    };

    // (a) One big draw from a buffer.
    double deviceBig, plainBig;
    TakeTurns(
        [&] {
            deviceState();
            device.SetVertexBuffer(0, buffer);
            double rate = Rate(kBigDraw, 20, [&] {
                device.Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0);
                device.DrawStream(PRIMITIVE_TRIANGLELIST, kBigDraw, 0, kBigDraw * 3);
            });
            device.SetVertexBuffer(0, nullptr);
            return rate;
        },
        [&] {
            PlainState(textures[0]->Name());
            return Rate(kBigDraw, 20, [&] {
                d3d->Clear(D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0, 1.0f, 0);
                g_GL.BindBuffer(GL_ARRAY_BUFFER, plainBuffer);
                PlainArrays(0);
                glDrawArrays(GL_TRIANGLES, 0, kBigDraw * 3);
                g_GL.BindBuffer(GL_ARRAY_BUFFER, 0);
            });
        },
        &deviceBig, &plainBig);

    // (b) Many small draws from memory, a depth function and a texture between draws.
    double deviceSmall, plainSmall;
    TakeTurns(
        [&] {
            deviceState();
            return Rate(kSmallDraws * kSmallDraw, 5, [&] {
                for (int draw = 0; draw < kSmallDraws; ++draw) {
                    device.SetRenderState(RENDERSTATE_ZFUNC, (draw & 1) ? CMPFUNC_ALWAYS : CMPFUNC_LESSEQUAL);
                    device.SetStageTexture(0, textures[draw & 1]);
                    device.DrawPrimitive(PRIMITIVE_TRIANGLELIST, kFormat, small.data(), kSmallDraw * 3);
                }
            });
        },
        [&] {
            PlainState(textures[0]->Name());
            return Rate(kSmallDraws * kSmallDraw, 5, [&] {
                for (int draw = 0; draw < kSmallDraws; ++draw) {
                    glDepthFunc((draw & 1) ? GL_ALWAYS : GL_LEQUAL);
                    glBindTexture(GL_TEXTURE_2D, textures[draw & 1]->Name());
                    PlainArrays(reinterpret_cast<uintptr_t>(small.data()));
                    glDrawArrays(GL_TRIANGLES, 0, kSmallDraw * 3);
                }
            });
        },
        &deviceSmall, &plainSmall);

    Report("(a) one draw of 10 000 triangles from a vertex buffer", deviceBig, plainBig);
    Report("(b) 1 000 draws of 10 triangles from memory, a render state and a texture between draws", deviceSmall,
           plainSmall);

    g_GL.DeleteBuffers(1, &plainBuffer);
    device.SetStageTexture(0, nullptr);
    device.ReleaseVertexBuffer(buffer);
    for (CTestTexture *texture : textures)
        device.ReleaseBuffer(texture);
    return 0;
}
