// The terrain's level-of-detail grid against drawing every triangle: three 257 x 257
// terrains at spacing 40 (flat at 5, rolling hills, rough noise in -400 .. 1500) seen
// along one 600-frame camera path inside the game's camera limits (a high pass at 2500
// looking 45 degrees down, a low pass 300 above the ground, a full turn at the centre, a
// view from a corner across the terrain), with the game's projection (90 x 75 degrees,
// near 60, far 17000) at 1024 x 768, one 256 x 256 texture on stage 0 with camera-space
// coordinates. For each terrain and threshold pair: triangles per frame, frame times
// (glFinish every frame), the CPU time of Render alone against a device that draws
// nothing, and the same frame times for the full grid (131,072 triangles) drawn from one
// vertex buffer. MET when the level of detail's median frame is never slower than the
// full grid's. Run with SDL_VIDEODRIVER=offscreen for Mesa's llvmpipe without a display.

#include "COMMON/camera.h"
#include "DEVICE/d3d8_render.h"
#include "DEVICE/draw_sink.h"
#include "DEVICE/test_texture.h"
#include "SCENE/TERRAIN/RGRID/regular_grid.h"
#include "platform/d3d8/d3d8_device.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kN = 257;
constexpr float kSpacing = 40.0f;
constexpr float kHalf = (kN - 1) * kSpacing / 2;
constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kFrames = 600;
constexpr float kViewDistance = 17000.0f;
constexpr float kPi = 3.14159265f;

struct t_terrain {
    const char *name;
    std::function<float(int x, int y)> height;
};

// Value noise: bilinear between random lattice values, octaves halving.
std::function<float(int, int)> RoughNoise()
{
    auto lattice = std::make_shared<std::vector<float>>(65 * 65);
    std::mt19937 random(2024);
    for (float &value : *lattice)
        value = static_cast<float>(random() % 10000) / 10000.0f;
    return [lattice](int x, int y) {
        float sum = 0, amplitude = 0.5f;
        for (int octave = 0, cell = 64; octave < 5; ++octave, cell /= 2, amplitude /= 2) {
            const float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
            const int ix = static_cast<int>(fx) % 64, iy = static_cast<int>(fy) % 64;
            const float tx = fx - std::floor(fx), ty = fy - std::floor(fy);
            auto at = [&](int u, int v) { return (*lattice)[static_cast<size_t>((v + octave * 7) % 65) * 65 + (u + octave * 13) % 65]; };
            const float top = at(ix, iy) + (at(ix + 1, iy) - at(ix, iy)) * tx;
            const float bottom = at(ix, iy + 1) + (at(ix + 1, iy + 1) - at(ix, iy + 1)) * tx;
            sum += amplitude * (top + (bottom - top) * ty);
        }
        return -400.0f + 1900.0f * std::min(1.0f, std::max(0.0f, sum / 0.97f));
    };
}

const std::vector<t_terrain> &Terrains()
{
    static const std::vector<t_terrain> terrains = {
        {"flat", [](int, int) { return 5.0f; }},
        {"hills",
         [](int x, int y) {
             const float u = static_cast<float>(x) / (kN - 1) * 2 * kPi, v = static_cast<float>(y) / (kN - 1) * 2 * kPi;
             return 150 * std::sin(2 * u) * std::cos(1.5f * v) + 100 * std::sin(3 * v + 1) + 50 * std::cos(5 * u + 2 * v);
         }},
        {"rough", RoughNoise()},
    };
    return terrains;
}

// One frame of the camera path: eye and a point looked at.
struct t_view {
    float eye[3];
    float target[3];
};

float GroundAt(CRegularGrid &grid, float x, float z)
{
    auto sample = [](float world) { return std::clamp(static_cast<int>((world + kHalf) / kSpacing + 0.5f), 0, kN - 1); };
    return grid.Height(sample(x), sample(z));
}

// Looks from eye along the yaw (0 = +z) and the pitch (negative = down).
t_view Look(const float eye[3], float yaw, float pitch)
{
    t_view view = {{eye[0], eye[1], eye[2]}, {}};
    view.target[0] = eye[0] + std::sin(yaw) * std::cos(pitch) * 100;
    view.target[1] = eye[1] + std::sin(pitch) * 100;
    view.target[2] = eye[2] + std::cos(yaw) * std::cos(pitch) * 100;
    return view;
}

// The game keeps x and z within 4096, the height at most 2700 and at least 150 above
// the ground, and the pitch between 13.9 and 85 degrees down.
std::vector<t_view> CameraPath(CRegularGrid &grid)
{
    std::vector<t_view> path;
    const int leg = kFrames / 4;
    auto clampEye = [&grid](float eye[3]) {
        eye[0] = std::clamp(eye[0], -4096.0f, 4096.0f);
        eye[2] = std::clamp(eye[2], -4096.0f, 4096.0f);
        eye[1] = std::clamp(eye[1], GroundAt(grid, eye[0], eye[2]) + 150, 2700.0f);
    };
    for (int i = 0; i < leg; ++i) {
        float eye[3] = {-4000 + 8000.0f * i / leg, 2500, -3000};
        clampEye(eye);
        path.push_back(Look(eye, 0, -kPi / 4));
    }
    for (int i = 0; i < leg; ++i) {
        float eye[3] = {-4000 + 8000.0f * i / leg, 0, 500};
        eye[1] = GroundAt(grid, eye[0], eye[2]) + 300;
        clampEye(eye);
        path.push_back(Look(eye, kPi / 2, -0.26f));
    }
    for (int i = 0; i < leg; ++i) {
        float eye[3] = {0, GroundAt(grid, 0, 0) + 600, 0};
        clampEye(eye);
        path.push_back(Look(eye, 2 * kPi * i / leg, -0.5f));
    }
    for (int i = 0; i < kFrames - 3 * leg; ++i) {
        float eye[3] = {-4096, 2000, -4096};
        clampEye(eye);
        path.push_back(Look(eye, kPi / 4 + 0.2f * std::sin(2 * kPi * i / leg), -0.25f));
    }
    return path;
}

// Frustum planes of a view, as the terrain block takes them from its camera.
void Planes(const t_view &view, CCamera &camera, float planes[6][4])
{
    camera.LookAt(view.eye, view.target, 0);
    camera.SetFovX(90);
    camera.SetFovY(75);
    camera.GetFrustumPlanes(0, kViewDistance, planes);
}

// A device that draws nothing: only Render's own work is timed.
class CCountingSink : public IDrawSink {
public:
    int PushRenderState(int) override { return 1; }
    int SetRenderState(int, intptr_t) override { return 1; }
    int PopRenderState(int) override { return 1; }
    uint32_t ConvertVertexFlags(uint32_t) override { return 0; }
    int DrawPrimitive(int, uint32_t, const void *, int count) override
    {
        vertices += count;
        return 1;
    }
    long vertices = 0;
};

struct t_times {
    double median, p95;  // milliseconds
};

t_times Summary(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return {ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 95 / 100)]};
}

double Milliseconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double, std::milli>(d).count();
}

class CBench {
public:
    bool Init()
    {
        if (!m_device.Init(kWidth, kHeight, 4, DEVICEINIT_WINDOWED | DEVICEINIT_DEPTH | DEVICEINIT_STENCIL, nullptr))
            return false;
        std::vector<uint32_t> texels(256 * 256);
        for (int i = 0; i < 256 * 256; ++i) {
            const uint32_t g = 96 + ((i * 2654435761u) >> 26) + (((i / 256) / 32 + (i % 256) / 32) % 2) * 64;
            texels[i] = 0xFF000000u | (g / 2 << 16) | (g << 8) | (g / 3);
        }
        m_texture = new CTestTexture(m_device.GetD3DDevice(), 256, 256, texels.data());
        return true;
    }

    ~CBench()
    {
        if (m_texture) {
            m_device.SetStageTexture(0, nullptr);
            m_device.ReleaseBuffer(m_texture);
        }
    }

    const char *Renderer() const { return reinterpret_cast<const char *>(glGetString(GL_RENDERER)); }

    // The game's frame set-up: projection, texture from camera-space positions, depth.
    void SetUpFrame(const t_view &view, CCamera &camera)
    {
        m_device.Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 90, 120, 160);
        m_device.BeginScene();
        m_device.SetPerspective(90, 75, 60, kViewDistance);
        camera.LookAt(view.eye, view.target, 0);
        float matrix[16];
        camera.GetViewMatrix(matrix);
        m_device.SetTransform(TRANSFORM_VIEW, matrix);
        const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        m_device.SetTransform(TRANSFORM_WORLD, identity);
        const float tiling[16] = {1 / 160.0f, 0, 0, 0, 0, 0, 1 / 160.0f, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        m_device.SetTransform(TRANSFORM_TEXTURE0, tiling);
        m_device.SetTextureStageState(0, TEXSTAGESTATE_TEXTURETRANSFORMFLAGS, 2);
        m_device.SetTextureStageState(0, TEXSTAGESTATE_MIPFILTER, MIPFILTER_NONE);
        m_device.SetTextureStage(0, m_texture, TEXCOORD_CAMERASPACEPOSITION);
        m_device.SetTextureStageOperation(0, TEXOP_SELECTARG1);
        m_device.SetRenderState(RENDERSTATE_LIGHTING, 0);
        m_device.SetRenderState(RENDERSTATE_ZENABLE, 1);
        m_device.SetVertexShader(m_device.ConvertVertexFlags(VERTEXFLAG_XYZ));
    }

    void EndFrame()
    {
        m_device.EndScene();
        glFinish();
    }

    // Frame times of the level of detail along the path, with its triangle counts.
    std::vector<double> LodFrames(CRegularGrid &grid, const std::vector<t_view> &path, std::vector<int> *triangles)
    {
        std::vector<double> ms;
        CCamera camera;
        for (const t_view &view : path) {
            float planes[6][4];
            Planes(view, camera, planes);
            const auto start = std::chrono::steady_clock::now();
            SetUpFrame(view, camera);
            grid.Render(&m_device, view.eye, planes, 6);
            triangles->push_back(m_device.GetRenderStats()->primitives);
            EndFrame();
            ms.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        }
        return ms;
    }

    // Render's own time along the path, against a device that draws nothing.
    static std::vector<double> LodCpu(CRegularGrid &grid, const std::vector<t_view> &path)
    {
        std::vector<double> ms;
        CCamera camera;
        CCountingSink sink;
        for (const t_view &view : path) {
            float planes[6][4];
            Planes(view, camera, planes);
            const auto start = std::chrono::steady_clock::now();
            grid.Render(&sink, view.eye, planes, 6);
            ms.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        }
        return ms;
    }

    // Frame times of every triangle of the grid from one vertex buffer, with the cull
    // mode the level of detail draws with.
    std::vector<double> FullFrames(CRegularGrid &grid, const std::vector<t_view> &path)
    {
        static const int kRing[9][2] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
        const int triangles = 2 * (kN - 1) * (kN - 1);
        t_dx8_vbuffer *buffer = m_device.InitVertexBuffer(3 * triangles, VERTEXFLAG_XYZ, BUFFERFLAG_WRITEONLY);
        float *out = static_cast<float *>(m_device.LockVertexBuffer(buffer, 1));
        auto put = [&](int x, int y) {
            *out++ = -kHalf + x * kSpacing;
            *out++ = grid.Height(x, y);
            *out++ = -kHalf + y * kSpacing;
        };
        for (int y = 1; y < kN; y += 2)
            for (int x = 1; x < kN; x += 2)
                for (int i = 0; i < 8; ++i) {
                    put(x, y);
                    put(x + kRing[i][0], y + kRing[i][1]);
                    put(x + kRing[i + 1][0], y + kRing[i + 1][1]);
                }
        m_device.UnlockVertexBuffer(buffer);

        std::vector<double> ms;
        CCamera camera;
        for (const t_view &view : path) {
            const auto start = std::chrono::steady_clock::now();
            SetUpFrame(view, camera);
            m_device.PushRenderState(RENDERSTATE_CULLMODE);
            m_device.SetRenderState(RENDERSTATE_CULLMODE, CULLMODE_CW);
            m_device.SetVertexBuffer(0, buffer);
            m_device.DrawStream(PRIMITIVE_TRIANGLELIST, triangles, 0, 3 * triangles);
            m_device.SetVertexBuffer(0, nullptr);
            m_device.PopRenderState(RENDERSTATE_CULLMODE);
            EndFrame();
            ms.push_back(Milliseconds(std::chrono::steady_clock::now() - start));
        }
        m_device.ReleaseVertexBuffer(buffer);
        return ms;
    }

private:
    CRendDeviceDX8 m_device;
    CTestTexture *m_texture = nullptr;
};

}  // namespace

int main()
{
    CBench bench;
    if (!bench.Init()) {
        std::fprintf(stderr, "terrain_lod: no render device (try SDL_VIDEODRIVER=offscreen)\n");
        return 1;
    }
    const char *threads = std::getenv("LP_NUM_THREADS");
    std::printf("terrain_lod on %s, %d x %d, LP_NUM_THREADS=%s, %d frames per run\n", bench.Renderer(), kWidth,
                kHeight, threads ? threads : "(default)", kFrames);

    const float thresholds[2][2] = {{8.0f, 10.0f}, {8.0f, 16.0f}};
    const float origin[3] = {-kHalf, 0.0f, -kHalf};
    bool met = true;
    double worstRatio = 0;
    std::string worst;
    for (const t_terrain &terrain : Terrains()) {
        CRegularGrid grid;
        grid.Init(kN, kSpacing, origin);
        for (int y = 0; y < kN; ++y)
            for (int x = 0; x < kN; ++x)
                grid.Height(x, y) = terrain.height(x, y);
        grid.UpdateAllBounds();
        const std::vector<t_view> path = CameraPath(grid);

        const t_times full = Summary(bench.FullFrames(grid, path));
        std::printf("\n%s\n  full grid        131072 triangles                  frame median %7.2f ms  p95 %7.2f ms\n",
                    terrain.name, full.median, full.p95);
        for (const auto &pair : thresholds) {
            grid.SetLodThresholds(pair[0], pair[1]);
            std::vector<int> triangles;
            const t_times lod = Summary(bench.LodFrames(grid, path, &triangles));
            const t_times cpu = Summary(CBench::LodCpu(grid, path));
            double mean = 0;
            for (int count : triangles)
                mean += count;
            mean /= static_cast<double>(triangles.size());
            std::printf("  C %.0f c %-4.0f  triangles mean %8.0f max %6d  frame median %7.2f ms  p95 %7.2f ms"
                        "  Render CPU median %6.3f ms  p95 %6.3f ms\n",
                        pair[0], pair[1], mean, *std::max_element(triangles.begin(), triangles.end()), lod.median,
                        lod.p95, cpu.median, cpu.p95);
            const double ratio = lod.median / full.median;
            if (ratio > worstRatio) {
                worstRatio = ratio;
                worst = std::string(terrain.name) + " with C " + std::to_string(static_cast<int>(pair[0])) + " c " +
                        std::to_string(static_cast<int>(pair[1]));
            }
            met = met && lod.median <= full.median;
        }
    }
    if (met)
        std::printf("\nMET: the level of detail's median frame is at most the full grid's everywhere "
                    "(worst %s, %.2f of it)\n", worst.c_str(), worstRatio);
    else
        std::printf("\nMISS: worst case %s, median frame %.2f times the full grid's\n", worst.c_str(), worstRatio);
    return 0;
}
