/*
 * Builds each face of a texture level by level. Levels the file holds at the texture's size are
 * copied or re-encoded, a level 0 of another size is resampled from the file's top level, and each
 * further level is box-halved from the A8R8G8B8 form of the level above before EncodeLevel packs
 * it. BuildTextureLevels checks the shape and sizes the result, then BuildFace fills each face in
 * turn.
 */
#include "platform/d3dx/texture_levels.h"

#include "platform/d3dx/image_encode.h"
#include "platform/d3dx/image_resample.h"

namespace platform {

namespace {

// Stores the reason and returns false, so each failure is a single return statement.
bool Fail(const char *text, std::string &reason)
{
    reason = text;
    return false;
}

// The level as A8R8G8B8: the level itself when it is one already (a picture can be
// megabytes), else decoded into `decoded`; null when it cannot be decoded.
const t_image_level *AsBgra(const t_image_level &level, D3DFORMAT format, t_image_level &decoded)
{
    if (format == D3DFMT_A8R8G8B8)
        return &level;
    return DecodeLevel(level, format, decoded) ? &decoded : nullptr;
}

// Fills one face. `bgra` always points at the level just made as A8R8G8B8 when a later
// level must be made from it: the file's own, or `made`.
bool BuildFace(const t_image_levels &file, int fileFace, const t_texture_shape &shape, t_image_levels &texture,
               int face, std::string &reason)
{
    // File levels are used only when level 0 matches the texture's size. At any other size every
    // level is made, since the file's levels would be the wrong sizes.
    bool sameSize = file.width == shape.width && file.height == shape.height;
    bool dither = (shape.filter & D3DX_FILTER_DITHER) != 0;
    t_image_level made;
    const t_image_level *bgra = &made;
    for (int level = 0; level < shape.levels; ++level) {
        t_image_level &out = texture.Image(face, level);
        bool fromFile = sameSize && level < file.levels;
        // Whether the next level will be halved from this one, so its A8R8G8B8 form must be kept.
        // Example: a 256x256 file with 3 levels into a 256x256 texture of 9 levels. Levels 0 and 1
        // are copied, level 2 is also decoded for this, and levels 3 to 8 (32x32 down to 1x1) are
        // halved.
        bool madeLater = level + 1 < shape.levels && !(sameSize && level + 1 < file.levels);
        if (fromFile) {
            const t_image_level &stored = file.Image(fileFace, level);
            if (file.format == shape.format) {
                out = stored;
                if (madeLater && !(bgra = AsBgra(stored, file.format, made)))
                    return Fail("cannot decode the image", reason);
                continue;
            }
            if (!(bgra = AsBgra(stored, file.format, made)))
                return Fail("cannot decode the image", reason);
        } else if (level == 0) {
            t_image_level decoded;
            const t_image_level *top = AsBgra(file.Image(fileFace, 0), file.format, decoded);
            if (!top)
                return Fail("cannot decode the image", reason);
            // Only the low 16 bits choose the filter. D3DX_DEFAULT's are 0xFFFF, so it takes the
            // box mean.
            bool point = (shape.filter & 0xFFFF) == D3DX_FILTER_POINT;
            made = point ? ResamplePoint(*top, shape.width, shape.height)
                         : ResampleBox(*top, shape.width, shape.height);
            bgra = &made;
        } else {
            made = HalveBox(*bgra);
            bgra = &made;
        }
        if (!EncodeLevel(*bgra, shape.format, dither, out))
            return Fail("the texture format cannot take an image of this size", reason);
    }
    return true;
}

}  // namespace

bool BuildTextureLevels(const t_image_levels &file, const t_texture_shape &shape, t_image_levels &texture,
                        std::string &reason)
{
    if (shape.faces == 6 && file.faces != 6)
        return Fail("the image is not a cube map", reason);
    if (shape.width < 1 || shape.height < 1 || shape.levels < 1 ||
        shape.levels > FullChainLevels(shape.width, shape.height))
        return Fail("the texture size is invalid", reason);
    texture = t_image_levels();
    texture.format = shape.format;
    texture.width = shape.width;
    texture.height = shape.height;
    texture.faces = shape.faces;
    texture.levels = shape.levels;
    // On a failure the texture stays partly filled, and earlier faces keep their levels.
    texture.images.resize(static_cast<size_t>(shape.faces) * shape.levels);
    for (int face = 0; face < shape.faces; ++face) {
        if (!BuildFace(file, shape.faces == 6 ? face : 0, shape, texture, face, reason))
            return false;
    }
    return true;
}

}  // namespace platform
