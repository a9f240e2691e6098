#include "SCENE/SKYBOX/skybox.h"

#include "COMMON/reporters.h"
#include "DEVICE/rend_device.h"
#include "DEVICE/texture_flags.h"
#include "platform/win/files.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

const char *const kFaceFolder = "DATA\\TEXTURES\\SKYBOX\\";
const char *const kBlackTexture = "DATA\\TEXTURES\\FX\\black.tga";

// Sky faces keep their full size without mip levels or block compression, so that no
// blur or block crosses a face's border and shows as a seam along the cube's edges;
// 16-bit dithered and point-sampled.
constexpr uint32_t kFaceTextureFlags =
    BITMAP_NOMIPMAPS | BITMAP_NOLIMIT | BITMAP_NOCOMPRESS | BITMAP_DITHER16 | BITMAP_POINTFILTER;

// The longest face name a sky list may hold.
constexpr size_t kMaxFaceName = 255;

// Half the side of the cube: inside the far plane of every view the scene sets up.
constexpr float kHalfSide = 9500.0f;
// Texture coordinates stop this far short of 0 and 1, so that no face samples beyond
// its own border texels.
constexpr float kTexelInset = 0.00075f;

// Engine vertex flags: position with one texture-coordinate pair for the faces, and
// that with a colour for the pushed vertex shader.
constexpr uint32_t kOneTextureSet = 0x400;
constexpr uint32_t kFaceVertexFlags = VERTEXFLAG_XYZ | kOneTextureSet;
constexpr uint32_t kColouredVertexFlags = kFaceVertexFlags | VERTEXFLAG_DIFFUSE;

constexpr uint32_t kOpaqueWhite = 0xFFFFFFFF;

// Faces by their list position: the sides first, then top and bottom.
constexpr int kDrawOrder[kSkyFaceCount] = {0, 1, 4, 5, 2, 3};

struct FileCloser {
    void operator()(FILE *file) const { std::fclose(file); }
};

bool IsBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// The next word of the file; false at the end of the file or for a word longer than
// kMaxFaceName.
bool ReadWord(FILE *file, std::string &word)
{
    int c = std::fgetc(file);
    while (IsBlank(c))
        c = std::fgetc(file);
    word.clear();
    for (; c != EOF && !IsBlank(c); c = std::fgetc(file)) {
        if (word.size() == kMaxFaceName)
            return false;
        word += char(c);
    }
    return !word.empty();
}

// The face texture names of the list. A name must stay inside the face folder: the
// list may come with a scene from anywhere.
bool ReadSkyList(const char *listPath, std::string (&names)[kSkyFaceCount])
{
    std::unique_ptr<FILE, FileCloser> file(platform::OpenInputFile(listPath, "rt", platform::FileKind::Text));
    if (!file)
        return false;
    for (std::string &name : names)
        if (!ReadWord(file.get(), name) || !platform::IsSafeFileName(name.c_str()))
            return false;
    // A read that failed ends a word as the end of the file does: the last name read
    // may be cut off.
    return !std::ferror(file.get());
}

}  // namespace

CSkyBox::CSkyBox(CRendDevice *device) : m_device(device)
{
    ASSERT(device != nullptr);
}

CSkyBox::~CSkyBox()
{
    Release();
}

int CSkyBox::Load(const char *listPath)
{
    Release();
    std::string names[kSkyFaceCount];
    if (listPath == nullptr || !ReadSkyList(listPath, names)) {
        ::DebugLog("Cannot load sky list \"%s\"", listPath ? listPath : "");
        return 0;
    }
    for (int face = 0; face < kSkyFaceCount; ++face)
        m_faces[face] = m_device->GetBitmap((kFaceFolder + names[face]).c_str(), kFaceTextureFlags);
    m_black = m_device->GetBitmap(kBlackTexture, 0);
    return 1;
}

void CSkyBox::Release()
{
    for (t_bitmap *&face : m_faces) {
        m_device->ReleaseBitmap(face);
        face = nullptr;
    }
    m_device->ReleaseBitmap(m_black);
    m_black = nullptr;
}

int CSkyBox::Render(CRendDevice *device, const float *eye)
{
    const uint32_t faceFormat = device->ConvertVertexFlags(kFaceVertexFlags);
    const uint32_t colouredFormat = device->ConvertVertexFlags(kColouredVertexFlags);

    const float atEye[16] = {
        1, 0, 0, eye[0],
        0, 1, 0, eye[1],
        0, 0, 1, eye[2],
        0, 0, 0, 1,
    };
    device->PushMatrix(atEye, 0);
    device->PushRenderState(RENDERSTATE_LIGHTING);
    device->SetRenderState(RENDERSTATE_LIGHTING, 0);
    device->PushTextureStageState(0, TEXSTAGESTATE_ADDRESS);
    device->SetTextureStageState(0, TEXSTAGESTATE_ADDRESS, TEXADDRESS_CLAMP);
    device->PushRenderState(RENDERSTATE_FOGMODE);
    device->SetRenderState(RENDERSTATE_FOGMODE, FOGMODE_NONE);
    device->PushVertexShader(colouredFormat);

    for (int face : kDrawOrder) {
        const t_sky_face &sky = kSkyFaces[face];
        // The corners (u, v) in fan order, each at the direction its texel shows.
        const int corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        float vertices[4][5];
        for (int i = 0; i < 4; ++i) {
            const int u = corners[i][0], v = corners[i][1];
            for (int k = 0; k < 3; ++k)
                vertices[i][k] = kHalfSide * (sky.normal[k] + float(2 * u - 1) * sky.uAxis[k] +
                                              float(2 * v - 1) * sky.vAxis[k]);
            vertices[i][3] = u ? 1.0f - kTexelInset : kTexelInset;
            vertices[i][4] = v ? 1.0f - kTexelInset : kTexelInset;
        }
        device->SetStageTexture(0, device->GetCachedBitmap(m_faces[face]));
        device->DrawPolygon(4, vertices[0], faceFormat, kOpaqueWhite);
    }

    device->PopVertexShader();
    device->PopTextureStageState(0, TEXSTAGESTATE_ADDRESS);
    device->PopRenderState(RENDERSTATE_FOGMODE);
    device->PopRenderState(RENDERSTATE_LIGHTING);
    device->PopMatrix();
    return 1;
}
