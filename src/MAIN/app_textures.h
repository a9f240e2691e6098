#pragma once

#include "MAIN/app_texture_ids.h"

#include <string>

class CRendDevice;
class IRailwayApplication;
struct t_bitmap;

// The application's fixed table of interface textures, addressed by index by every
// other part of the game, and the 32 caustic textures of the water. Main thread only.
class CAppTextures {
public:
    static constexpr int kCaustics = 32;

    CAppTextures() = default;
    ~CAppTextures() = default;  // the owner releases through the device first
    CAppTextures(const CAppTextures &) = delete;
    CAppTextures &operator=(const CAppTextures &) = delete;

    // The table entry's file name (index 0 to 284).
    static std::string TextureFile(int index);
    static std::string CausticFile(int index);
    // Whether the entry is loaded in the game (editor 0) or in editor mode.
    static bool LoadedInMode(int index, int editor);

    // Loads the entries of the mode, then the caustics, showing the progress on the
    // loading screen (317 steps, updated at most every 0.25 s of game time). A file that
    // does not load is named, then an assertion failure.
    void LoadAppTextures(CRendDevice *device, int editor, IRailwayApplication &progress);
    // Gives every loaded texture back to the device.
    void ReleaseAppTextures(CRendDevice *device);

    // Null outside 0..284 and for entries not loaded in this mode.
    t_bitmap *GetAppTexture(int index) const;
    // Caustic index modulo 32, negative indices mapped into 0..31.
    t_bitmap *GetCausticTexture(int index) const;

private:
    t_bitmap *m_textures[APPTEX_COUNT] = {};
    t_bitmap *m_caustics[kCaustics] = {};
};
