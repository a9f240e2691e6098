#pragma once

#include "COMMON/root_object.h"
#include "SCENE/SKYBOX/skybox_faces.h"

class CRendDevice;
struct t_bitmap;

// The scene's sky: the six inner faces of a large cube that stays centred on the eye,
// so that moving never changes what the sky shows. Drawn first, without lighting or fog.
class CSkyBox : public CRootObject {
public:
    // The device gives the textures; it must outlive the sky box.
    explicit CSkyBox(CRendDevice *device);
    ~CSkyBox() override;  // Release

    // Takes the face textures the sky list names: its first six words, each a file
    // under "DATA\TEXTURES\SKYBOX\", in the order of kSkyFaces; the rest of the list
    // is ignored. 1, or 0 with a logged line and no texture held when the list does
    // not open, holds fewer than six words, or a word that is no plain file name of
    // at most 255 characters. A face whose texture does not load draws white.
    virtual int Load(const char *listPath);

    // Gives every texture back.
    virtual void Release();

    // Draws the six faces around the eye (three floats), each in opaque white times its
    // texture, and leaves every device state as it found it. 1.
    virtual int Render(CRendDevice *device, const float *eye);

private:
    CRendDevice *m_device;
    t_bitmap *m_faces[kSkyFaceCount] = {};
    // Taken and given back with the faces; never drawn.
    t_bitmap *m_black = nullptr;
};
