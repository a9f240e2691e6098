#include "platform/win/image_cursor.h"

#include <SDL.h>

namespace platform {

namespace {

// The cursor made last, which SDL keeps using until another replaces it.
SDL_Cursor *g_imageCursor = nullptr;

}  // namespace

bool ShowImageCursor(const uint8_t *bgra, int width, int height, std::string &reason)
{
    // SDL's ARGB8888 is a 32-bit word 0xAARRGGBB, which little-endian memory holds as
    // blue, green, red, alpha.
    SDL_Surface *surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t *>(bgra), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_ARGB8888);
    SDL_Cursor *cursor = surface ? SDL_CreateColorCursor(surface, 0, 0) : nullptr;
    if (surface)
        SDL_FreeSurface(surface);
    if (!cursor) {
        reason = SDL_GetError();
        return false;
    }
    SDL_SetCursor(cursor);
    SDL_ShowCursor(SDL_ENABLE);
    if (g_imageCursor)
        SDL_FreeCursor(g_imageCursor);
    g_imageCursor = cursor;
    return true;
}

}  // namespace platform
