/*
 * Renders one frame of the scene from the start camera, crops its middle square and shrinks it to
 * the level's button picture, then writes that picture as a TGA file twice: once as rendered and
 * once in two tones. RenderFrame draws through the global render device and reads the colour
 * buffer back, TwoTones recolours by brightness, and WritePicture encodes and stores the result.
 */
#include "scene_pictures.h"

#include "build_fail.h"
#include "builder_application.h"
#include "image.h"
#include "tga.h"

#include "COMMON/camera.h"
#include "DEVICE/rend_device.h"
#include "SCENE/scene.h"

#include <cstdint>
#include <cstdio>

namespace {

// The game's frame: the field of view and the distances it renders with.
constexpr float kFovX = 90.0f, kFovY = 75.0f, kNear = 60.0f;
constexpr float kFarDistance = 17000.0f;
constexpr float kSecondViewValue = 4.0f;
constexpr float kFrameLength = 1.0f / 60.0f;

constexpr int kPictureSide = 128;
// The two tones, dark and light.
constexpr t_rgba kSlate = {0x1E / 255.0f, 0x2A / 255.0f, 0x3A / 255.0f, 1.0f};
constexpr t_rgba kCream = {0xF4 / 255.0f, 0xEB / 255.0f, 0xD0 / 255.0f, 1.0f};

// The middle square of one frame of the scene from the camera.
CImage RenderFrame(CScene *scene, CCamera *camera)
{
    CRendDevice *device = g_RendDevice;
    // The trains stand where the railway placed them.
    scene->UpdateVehicleMatrices();
    device->Clear(CLEARFLAG_COLOR | CLEARFLAG_DEPTH, 0, 0, 0);
    float view[16];
    camera->GetViewMatrix(view);
    device->SetTransform(TRANSFORM_VIEW, view);
    device->SetPerspective(kFovX, kFovY, kNear, kFarDistance);
    device->BeginScene();
    scene->Render(device, kFarDistance, kSecondViewValue, camera, CBuilderApplication::kBuildTime, kFrameLength, 0);
    device->EndScene();
    device->Present();
    void *bits = nullptr;
    int pitch = 0;
    if (!device->LockBuffer(BUFFERBITS_COLOR, &bits, &pitch))
        Fail("cannot read the rendered frame back");
    // With the 1024 x 768 screen, left = (1024 - 768) / 2 = 128, so columns 128 to 895 give the
    // 768 x 768 middle square.
    const int left = (kScreenWidth - kScreenHeight) / 2;
    CImage square(kScreenHeight, kScreenHeight);
    for (int y = 0; y < kScreenHeight; ++y) {
        // Rows are stepped by the buffer's pitch, not by width * 4, since the locked buffer's rows
        // may be padded; each pixel is 4 bytes.
        const uint8_t *row = static_cast<const uint8_t *>(bits) + y * pitch + left * 4;
        // The buffer holds each pixel's bytes as blue, green, red, so bytes 2, 1 and 0 become red,
        // green and blue.
        for (int x = 0; x < kScreenHeight; ++x)
            square.At(x, y) = {row[x * 4 + 2] / 255.0f, row[x * 4 + 1] / 255.0f, row[x * 4] / 255.0f, 1.0f};
    }
    device->UnlockBuffer(BUFFERBITS_COLOR);
    return square;
}

CImage TwoTones(const CImage &picture)
{
    CImage toned(picture.Width(), picture.Height());
    for (int y = 0; y < picture.Height(); ++y)
        for (int x = 0; x < picture.Width(); ++x) {
            const t_rgba &p = picture.At(x, y);
            // The luma weights sum to 1, so the mix factor stays within 0 to 1; black gives 0 and
            // white gives 1.0.
            toned.At(x, y) = Mix(kSlate, kCream, 0.299f * p.r + 0.587f * p.g + 0.114f * p.b);
        }
    return toned;
}

void WritePicture(const std::string &path, const CImage &picture)
{
    std::vector<uint8_t> bytes = EncodeTga(picture, false);
    FILE *file = std::fopen(path.c_str(), "wb");
    // The file is closed even when the write fails; a failing fclose also counts, because buffered
    // bytes may only reach the file on closing.
    bool written = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (!file || std::fclose(file) != 0 || !written)
        Fail("cannot write %s", path.c_str());
}

}  // namespace

void WriteLevelPictures(CScene *scene, CCamera *camera, const std::string &folder)
{
    // The 768-pixel square is resampled down to 128, a factor of 6.
    CImage picture = RenderFrame(scene, camera).Resampled(kPictureSide, kPictureSide);
    WritePicture(folder + "shot.tga", picture);
    WritePicture(folder + "shotDUO.tga", TwoTones(picture));
}
