#include "builder_application.h"

namespace {

// The game's set of textures, not the editor's.
constexpr int kGameMode = 0;

}  // namespace

void CBuilderApplication::LoadTextures(CRendDevice *device)
{
    m_textures.LoadAppTextures(device, kGameMode, *this);
}

void CBuilderApplication::ReleaseTextures(CRendDevice *device)
{
    m_textures.ReleaseAppTextures(device);
}
