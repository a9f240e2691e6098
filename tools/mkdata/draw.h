#pragma once

#include "image.h"
#include "typeface.h"

#include <functional>
#include <string>
#include <vector>

// Antialiased drawing for the composed pictures. A shape becomes a mask first (how much
// of each pixel it covers), so that outlines, glows and shadows are made from the
// shape itself; a mask is then painted onto the canvas. Coordinates are layout units:
// a canvas maps one unit to Unit() pixels, so a picture is laid out at its on-screen
// size whatever resolution it is composed at.

struct t_point {
    float x, y;
};

struct t_rect {
    float x, y, w, h;
};

// The colour at a point, in layout units.
using t_paint = std::function<t_rgba(float x, float y)>;

class CCanvas {
public:
    // width x height layout units at unit pixels each, cleared to the colour.
    CCanvas(float width, float height, float unit = 1, const t_rgba &fill = {0, 0, 0, 0});
    // Only the pixel rows rowBegin to rowEnd (excluded) of that picture: shapes land
    // where they would in the whole picture, and whatever falls outside is dropped.
    CCanvas(float width, float height, float unit, int rowBegin, int rowEnd, const t_rgba &fill);

    CImage &Image() { return m_image; }
    const CImage &Image() const { return m_image; }
    float Unit() const { return m_unit; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    // The picture row of the image's first row.
    int Origin() const { return m_origin; }
    // Where layout coordinates fall in the image, in pixels.
    float PixelX(float x) const { return x * m_unit; }
    float PixelY(float y) const { return y * m_unit - m_origin; }
    // A clear canvas over the same rows, for a layer that is composited back.
    CCanvas Blank() const;

private:
    CImage m_image;
    float m_unit;
    float m_width, m_height;
    int m_origin;
};

// A picture painted in bands of rows, each on a canvas of its own, so that the bands
// can be painted at once on several processors. A band's painter draws the whole
// picture; each band reaches a margin beyond its rows, so that blurs and outlines
// across its edges come out as in one piece. The bands are fixed by the picture's
// size alone, so the result never depends on how many processors there are.
class CBandedPicture {
public:
    CBandedPicture(float width, float height, float unit, const t_rgba &fill);
    int BandCount() const;
    // Paints the band's rows; bands may be painted at once, each exactly once.
    void PaintBand(int band, const std::function<void(CCanvas &)> &paint);
    const CImage &Picture() const { return m_picture; }

private:
    float m_width, m_height, m_unit;
    t_rgba m_fill;
    CImage m_picture;
};

// Coverage 0..1 of a block of canvas pixels; zero everywhere outside the block.
class CMask {
public:
    CMask() = default;
    CMask(int x0, int y0, int width, int height);

    int X0() const { return m_x0; }
    int Y0() const { return m_y0; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool Empty() const { return m_width <= 0 || m_height <= 0; }
    // Coverage at canvas pixel (x, y).
    float At(int x, int y) const;
    float &Local(int i, int j) { return m_coverage[static_cast<size_t>(j) * m_width + i]; }
    float Local(int i, int j) const { return m_coverage[static_cast<size_t>(j) * m_width + i]; }

private:
    int m_x0 = 0, m_y0 = 0, m_width = 0, m_height = 0;
    std::vector<float> m_coverage;
};

// Shapes. A radius of 0 gives sharp corners; widths are in layout units.
CMask RectMask(const CCanvas &canvas, const t_rect &rect, float radius = 0);
CMask EllipseMask(const CCanvas &canvas, float cx, float cy, float rx, float ry);
// An annulus centred on the circle of the radius, width wide.
CMask RingMask(const CCanvas &canvas, float cx, float cy, float radius, float width);
// A stroke along the points with round joins and caps; closed joins the last to the first.
CMask LineMask(const CCanvas &canvas, const std::vector<t_point> &points, float width, bool closed = false);
// The inside of the outline by the non-zero winding rule.
CMask PolygonMask(const CCanvas &canvas, const std::vector<t_point> &outline);
// Several outlines filled together by the non-zero rule (holes run the other way).
CMask PolygonMask(const CCanvas &canvas, const std::vector<std::vector<t_point>> &outlines);

// Text in DejaVu Sans Bold. The size is the height of a capital in layout units; x is
// the left end, the centre or the right end by align (-1, 0, 1); y is the baseline.
// Text wider than maxWidth (when positive) is narrowed to fit.
struct t_text_style {
    float capHeight;
    int align = 0;
    float maxWidth = 0;
};
CMask TextMask(const CCanvas &canvas, CTypeface &typeface, const std::string &text, float x, float y,
               const t_text_style &style);
// The width the text takes at that cap height before any narrowing, in layout units.
float TextWidth(CTypeface &typeface, const std::string &text, float capHeight);

// Combinations; each result covers the union of its inputs' blocks.
CMask Union(const CMask &a, const CMask &b);
CMask Intersect(const CMask &a, const CMask &b);
CMask Subtract(const CMask &a, const CMask &b);
CMask Scaled(const CMask &mask, float factor);
// Grown by radius layout units, with a soft edge: the shape of an outline or halo.
CMask Dilate(const CCanvas &canvas, const CMask &mask, float radius);
// Softened over about radius layout units, shifted by (dx, dy): the shape of a shadow.
CMask Blur(const CCanvas &canvas, const CMask &mask, float radius, float dx = 0, float dy = 0);

// Paints over the canvas with each pixel's coverage times the colour's alpha.
void Fill(CCanvas &canvas, const CMask &mask, const t_rgba &colour);
void Fill(CCanvas &canvas, const CMask &mask, const t_paint &paint);

// Paints the layer (a picture of the canvas's size) over the canvas inside the clip.
void Composite(CCanvas &canvas, const CImage &layer, const CMask &clip);

// Colours between two points: c0 at (x0, y0), c1 at (x1, y1), constant across.
t_paint LinearGradient(t_point p0, const t_rgba &c0, t_point p1, const t_rgba &c1);
// Colours from the centre (c0) to the radius (c1) and beyond.
t_paint RadialGradient(t_point centre, float radius, const t_rgba &c0, const t_rgba &c1);

// 0xRRGGBB as a colour.
t_rgba Rgb(int hex, float alpha = 1);
// The colour with red, green and blue times the factor.
t_rgba Shade(const t_rgba &colour, float factor);
t_rgba WithAlpha(const t_rgba &colour, float alpha);
