#include "track_set.h"

#include "cell_noise.h"
#include "draw.h"
#include "noise.h"

#include <algorithm>
#include <cmath>

namespace {

// The strip's layout in length units (see track_set.h).
constexpr int kWidth = 128, kHeight = 256;
constexpr float kAlong = 36.0f, kAcross = 86.1f;
constexpr float kSleeperSpacing = 6.0f;   // six to a repeat, so the repeat is seamless
constexpr float kSleeperHalfWidth = 1.35f;
constexpr float kSleeperHalfLength = 13.05f;  // the core strip's half width
constexpr float kRailOffset = 7.2f;
constexpr float kRailFoot = 1.3f, kRailHead = 0.62f;  // half widths
constexpr float kBallastFull = 24.0f;  // full ballast out to here, then fading to the edge

// How much of a pixel lies inside |d| < half, d and half in length units, with the
// pixel's size along that axis in units.
float Band(float d, float half, float pixel)
{
    return Clamp01(0.5f - (std::abs(d) - half) / pixel);
}

struct t_track_look {
    t_rgba head;   // rail heads
    bool current;  // a point's current route: the bed between and beside the rails lit
};

// The current route's colour, strong enough to read at the opening view's distance,
// where the track is some twenty pixels wide and a rail less than one.
const t_rgba kCurrentRoute = Rgb(0xF2A22A);
constexpr float kCurrentHalfWidth = 17.0f;  // the sleepers and a little ballast beyond
constexpr float kCurrentStrength = 0.7f;

const float kUnitsPerPixelU = kAlong / kWidth, kUnitsPerPixelV = kAcross / kHeight;

t_rgba Ballast(float x, float y)
{
    // Stones of about a unit, each with its own tone, darker in the gaps between them.
    t_cell_sample cell = CellNoise(x / 4.0f, y / 4.0f, kWidth / 4, 1 << 20, 811);
    float tone = CellTone(cell.id);
    float gap = Clamp01((cell.f2 - cell.f1) * 3.0f);
    float large = GradientNoise(x / 16.0f, 0.5f, y / 16.0f, 812, kWidth / 16);
    t_rgba grey = Mix(Rgb(0x6E685E), Rgb(0xA59E92), tone);
    grey = Mix(grey, Rgb(0x7A6650), 0.25f + 0.25f * large);
    return Shade(grey, 0.55f + 0.45f * gap);
}

t_rgba Sleeper(float along, float across, int number)
{
    float grain = GradientNoise(along * 2.0f, 0.5f, across * 0.25f + number * 7.0f, 813);
    float tone = CellTone(static_cast<uint32_t>(number), 814);
    t_rgba wood = Mix(Rgb(0x4A3422), Rgb(0x6E5034), tone);
    return Shade(wood, 0.9f + 0.2f * grain);
}

// The bed (ballast and sleepers) is the same under every form of the strip: made once.
CImage PaintBed()
{
    CImage image(kWidth, kHeight);
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
            float along = (px + 0.5f) * kUnitsPerPixelU, across = (py + 0.5f) * kUnitsPerPixelV - kAcross / 2;
            float fade = 1 - Clamp01((std::abs(across) - kBallastFull) / (kAcross / 2 - kBallastFull));
            t_rgba pixel = Ballast(static_cast<float>(px), static_cast<float>(py));
            pixel.a = fade * fade * (3 - 2 * fade);
            int number = static_cast<int>(std::floor(along / kSleeperSpacing));
            float centre = (number + 0.5f) * kSleeperSpacing;
            float sleeper = Band(along - centre, kSleeperHalfWidth, kUnitsPerPixelU) * Band(across, kSleeperHalfLength, kUnitsPerPixelV);
            // The sleeper's shadow falls along +u, as the scene's light does.
            float shadow = Band(along - centre - 0.6f, kSleeperHalfWidth, kUnitsPerPixelU) *
                           Band(across, kSleeperHalfLength + 0.4f, kUnitsPerPixelV);
            BlendOver(pixel, {0, 0, 0, 0.35f}, shadow);
            BlendOver(pixel, Sleeper(along, across, number % 6), sleeper);
            image.At(px, py) = pixel;
        }
    return image;
}

t_texture PaintTrack(const t_track_look &look)
{
    static const CImage bed = PaintBed();
    CImage image = bed;
    for (int py = 0; py < kHeight; ++py)
        for (int px = 0; px < kWidth; ++px) {
            float across = (py + 0.5f) * kUnitsPerPixelV - kAcross / 2;
            t_rgba &pixel = image.At(px, py);
            if (look.current) {
                const float alpha = pixel.a;
                pixel = Mix(pixel, kCurrentRoute, kCurrentStrength * Band(across, kCurrentHalfWidth, kUnitsPerPixelV));
                pixel.a = alpha;
            }
            for (float side : {-kRailOffset, kRailOffset}) {
                float d = across - side;
                BlendOver(pixel, {0, 0, 0, 0.4f}, Band(d - 0.8f, kRailFoot, kUnitsPerPixelV));
                BlendOver(pixel, Rgb(0x45403C), Band(d, kRailFoot, kUnitsPerPixelV));
                // The head catches the light along its crown.
                t_rgba head = Mix(look.head, {1, 1, 1, 1}, 0.35f * Clamp01(1 - std::abs(d) / kRailHead));
                BlendOver(pixel, head, Band(d, kRailHead, kUnitsPerPixelV));
            }
        }
    return {image, true};
}

// Bridge textures, 256 x 256, seamless both ways: u runs along the bridge, v across its
// parts (the body's coordinates take the values 0 to 4, so every texture tiles).
t_texture PaintBridgeTexture(int part)
{
    const int side = 256;
    CImage image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            float fx = static_cast<float>(x), fy = static_cast<float>(y);
            float n = FractalNoise(fx / 32, fy / 32, 0.5f, 4, 820 + part, side / 32);
            t_rgba c;
            switch (part) {
            case 1: {  // deck of oak planks laid across
                int plank = y / 16;
                float seam = Clamp01((std::min(y % 16, 16 - y % 16) - 0.5f) / 1.5f);
                float grain = GradientNoise(fx / 24, plank * 3.0f, fy / 3, 821, side / 24);
                c = Shade(Mix(Rgb(0x5C422C), Rgb(0x8A6A48), CellTone(static_cast<uint32_t>(plank), 822)), 0.85f + 0.2f * grain);
                c = Shade(c, 0.45f + 0.55f * seam);
                break;
            }
            case 2: {  // riveted steel plate, painted
                float rivetX = std::fmod(fx, 32.0f) - 16, rivetY = std::min(std::fmod(fy, 64.0f), 64 - std::fmod(fy, 64.0f)) - 6;
                float rivet = Clamp01(3.5f - std::hypot(rivetX, rivetY));
                float joint = Clamp01(1.5f - std::min(std::fmod(fy, 64.0f), 64 - std::fmod(fy, 64.0f)));
                c = Shade(Rgb(0x5A3A30), 0.9f + 0.15f * n);
                c = Mix(c, Rgb(0x8C6050), rivet);
                c = Shade(c, 1 - 0.4f * joint);
                break;
            }
            case 3: {  // lattice of the truss: open between the bars
                float u = std::fmod(fx, 64.0f), v = std::fmod(fy, 64.0f);
                float d = std::min({std::abs(u - v), std::abs(u + v - 64), std::min(v, 64 - v) * 1.4f});
                float bar = Clamp01(5.5f - d);
                c = Shade(Rgb(0x4C5058), 0.85f + 0.2f * n);
                c.a = bar;
                break;
            }
            case 4: {  // dressed stone in courses
                int course = y / 32;
                float bx = fx + (course % 2) * 32;
                t_cell_sample cell = CellNoise(bx / 64, fy / 32, side / 64, side / 32, 823);
                float mortar = std::min({std::fmod(bx, 64.0f), 64 - std::fmod(bx, 64.0f), std::fmod(fy, 32.0f), 32 - std::fmod(fy, 32.0f)});
                c = Mix(Rgb(0x8C8478), Rgb(0xB4AA98), CellTone(cell.id)) ;
                c = Shade(c, 0.88f + 0.22f * n);
                c = Mix(Rgb(0x5C564E), c, Clamp01((mortar - 1) / 2));
                break;
            }
            default: {  // the underside: weathered concrete
                float stain = FractalNoise(fx / 64, fy / 64, 0.25f, 3, 824, side / 64);
                c = Shade(Rgb(0x7C7A74), 0.8f + 0.2f * n - 0.15f * std::max(stain, 0.0f));
                break;
            }
            }
            if (part != 3)
                c.a = 1;
            image.At(x, y) = c;
        }
    return {image, part == 3};
}

}  // namespace

bool IsTrackSetTexture(int index)
{
    return index >= 202 && index <= 218;
}

t_texture PaintTrackSetTexture(int index, t_paint_inputs &)
{
    if (index >= 214)
        return PaintBridgeTexture(index - 213);
    // 202-207 the top layer, 208-213 the "i" layer; within each: top, active, top mask,
    // active mask, top inverse mask, active inverse mask. The scene draws plain track
    // with "top", the other routes of points and the routes of crossings with "top
    // mask" and a point's current route with the inverse masks.
    constexpr bool kCurrentForm[6] = {false, true, false, true, true, true};
    int form = (index - 202) % 6;
    bool dull = index >= 208;
    t_track_look look;
    look.current = kCurrentForm[form];
    look.head = dull ? (look.current ? Rgb(0x8A5E2C) : Rgb(0x6E655C)) : (look.current ? Rgb(0xFFB640) : Rgb(0xC4CAD2));
    return PaintTrack(look);
}
