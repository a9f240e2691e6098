/*
 * Rasterises shapes into coverage masks and blends colours onto canvases. A CCanvas holds pixels
 * for a picture measured in layout units. unit gives pixels per layout unit, and Origin is the
 * first picture row the canvas holds, so a canvas can be one band of a taller picture. A CMask is
 * a rectangle of coverage values placed at a pixel offset. The shape builders fill one from signed
 * distances or scan lines. Union, Intersect, Subtract, Scaled, Dilate and Blur combine or spread
 * masks. Fill and Composite blend through a mask. CBandedPicture paints a tall picture band by
 * band. Font access goes through one mutex.
 */
#include "draw.h"

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

// Rows of a band, and the rows it reaches beyond them on each side: more than any
// blur or outline spreads.
constexpr int kBandRows = 192, kBandMargin = 40;

// Coverage of a pixel whose centre lies d pixels outside a shape's edge.
float EdgeCoverage(float d)
{
    // A pixel centre on the edge gets half coverage; half a pixel inside gives 1, and half a pixel
    // outside gives 0.
    return Clamp01(0.5f - d);
}

// The block of canvas pixels that a box of layout units touches, with a margin of
// pixels, clipped to the canvas.
CMask BlockFor(const CCanvas &canvas, float x0, float y0, float x1, float y1, int margin = 1)
{
    // Layout units are turned into pixels, rounded outward and widened by the margin, then
    // clipped; a box wholly off the canvas gives a zero-sized block.
    int left = std::max(0, static_cast<int>(std::floor(canvas.PixelX(x0))) - margin);
    int top = std::max(0, static_cast<int>(std::floor(canvas.PixelY(y0))) - margin);
    int right = std::min(canvas.Image().Width(), static_cast<int>(std::ceil(canvas.PixelX(x1))) + margin);
    int bottom = std::min(canvas.Image().Height(), static_cast<int>(std::ceil(canvas.PixelY(y1))) + margin);
    return CMask(left, top, std::max(0, right - left), std::max(0, bottom - top));
}

// Fills the block from a signed distance in pixels, given the pixel centre in pixels.
template <typename Distance>
CMask FromDistance(CMask mask, Distance distance)
{
    for (int j = 0; j < mask.Height(); ++j)
        for (int i = 0; i < mask.Width(); ++i)
            mask.Local(i, j) = EdgeCoverage(distance(mask.X0() + i + 0.5f, mask.Y0() + j + 0.5f));
    return mask;
}

float SegmentDistance(float px, float py, const t_point &a, const t_point &b)
{
    float dx = b.x - a.x, dy = b.y - a.y;
    float length2 = dx * dx + dy * dy;
    // The projection is clamped to the segment, so points beyond its ends measure to the nearest
    // end; a zero-length segment measures to a.
    float t = length2 > 0 ? Clamp01(((px - a.x) * dx + (py - a.y) * dy) / length2) : 0;
    float ex = px - (a.x + t * dx), ey = py - (a.y + t * dy);
    return std::sqrt(ex * ex + ey * ey);
}

// A copy of the mask over the block (x0, y0, width, height), zero where it had nothing.
CMask Reframed(const CMask &mask, int x0, int y0, int width, int height)
{
    CMask out(x0, y0, width, height);
    // Only the overlap of the two blocks is copied; the rest keeps the zero it was built with.
    int i0 = std::max(mask.X0(), x0), i1 = std::min(mask.X0() + mask.Width(), x0 + width);
    int j0 = std::max(mask.Y0(), y0), j1 = std::min(mask.Y0() + mask.Height(), y0 + height);
    for (int y = j0; y < j1; ++y)
        for (int x = i0; x < i1; ++x)
            out.Local(x - x0, y - y0) = mask.Local(x - mask.X0(), y - mask.Y0());
    return out;
}

// Combines b into the pixels of result that b covers.
template <typename Combine>
void CombineInto(CMask &result, const CMask &b, Combine combine)
{
    int i0 = std::max(result.X0(), b.X0()), i1 = std::min(result.X0() + result.Width(), b.X0() + b.Width());
    int j0 = std::max(result.Y0(), b.Y0()), j1 = std::min(result.Y0() + result.Height(), b.Y0() + b.Height());
    for (int y = j0; y < j1; ++y)
        for (int x = i0; x < i1; ++x) {
            float &o = result.Local(x - result.X0(), y - result.Y0());
            o = combine(o, b.Local(x - b.X0(), y - b.Y0()));
        }
}

// A running-sum box filter of half-width r along each row, then down each column.
void BoxBlur(std::vector<float> &values, int width, int height, int r)
{
    // Each output is the sum of a window of 2r + 1 values divided by 2r + 1. Values past the ends
    // count as zero, so coverage thins near the borders.
    const float scale = 1.0f / (2 * r + 1);
    std::vector<float> line(static_cast<size_t>(std::max(width, height)));
    for (int y = 0; y < height; ++y) {
        float *row = &values[static_cast<size_t>(y) * width];
        std::copy(row, row + width, line.begin());
        float sum = 0;
        for (int k = 0; k <= r && k < width; ++k)
            sum += line[k];
        for (int x = 0; x < width; ++x) {
            row[x] = sum * scale;
            if (x - r >= 0)
                sum -= line[x - r];
            if (x + r + 1 < width)
                sum += line[x + r + 1];
        }
    }
    // Down the columns all at once, a running sum per column, row by row.
    std::vector<float> sums(static_cast<size_t>(width), 0.0f), original(values);
    for (int k = 0; k <= r && k < height; ++k)
        for (int x = 0; x < width; ++x)
            sums[x] += original[static_cast<size_t>(k) * width + x];
    for (int y = 0; y < height; ++y) {
        float *row = &values[static_cast<size_t>(y) * width];
        const float *leaving = y - r >= 0 ? &original[static_cast<size_t>(y - r) * width] : nullptr;
        const float *entering = y + r + 1 < height ? &original[static_cast<size_t>(y + r + 1) * width] : nullptr;
        for (int x = 0; x < width; ++x) {
            row[x] = sums[x] * scale;
            if (leaving)
                sums[x] -= leaving[x];
            if (entering)
                sums[x] += entering[x];
        }
    }
}

// FreeType keeps one face; the pictures are painted on several threads.
std::mutex g_typefaceMutex;

float PixelSizeForCap(CTypeface &typeface, float capPixels)
{
    // The cap height per pixel of font size is measured once, from 'H' at size 100, and cached for
    // every later call. Callers hold the typeface mutex.
    static float capPerPixel = 0;
    if (capPerPixel == 0)
        capPerPixel = typeface.Measure('H', 100).yMax / 100;
    return capPixels / capPerPixel;
}

}  // namespace

CCanvas::CCanvas(float width, float height, float unit, const t_rgba &fill)
    : CCanvas(width, height, unit, 0, static_cast<int>(std::lround(height * unit)), fill)
{
}

CCanvas::CCanvas(float width, float height, float unit, int rowBegin, int rowEnd, const t_rgba &fill)
    : m_image(static_cast<int>(std::lround(width * unit)), rowEnd - rowBegin, fill), m_unit(unit), m_width(width),
      m_height(height), m_origin(rowBegin)
{
}

CCanvas CCanvas::Blank() const
{
    // Same geometry and band as this canvas, but fully transparent.
    return CCanvas(m_width, m_height, m_unit, m_origin, m_origin + m_image.Height(), {0, 0, 0, 0});
}

CBandedPicture::CBandedPicture(float width, float height, float unit, const t_rgba &fill)
    : m_width(width), m_height(height), m_unit(unit), m_fill(fill),
      m_picture(static_cast<int>(std::lround(width * unit)), static_cast<int>(std::lround(height * unit)))
{
}

int CBandedPicture::BandCount() const
{
    // Rounds up: a 500-row picture takes 3 bands.
    return (m_picture.Height() + kBandRows - 1) / kBandRows;
}

void CBandedPicture::PaintBand(int band, const std::function<void(CCanvas &)> &paint)
{
    int rows = m_picture.Height();
    // For band 1 of 500 rows, rows 192 to 383 are kept, but 152 to 423 are painted, so blurs and
    // outlines that cross the band edge match the neighbouring band.
    int first = band * kBandRows, last = std::min(rows, first + kBandRows);
    int begin = std::max(0, first - kBandMargin), end = std::min(rows, last + kBandMargin);
    CCanvas canvas(m_width, m_height, m_unit, begin, end, m_fill);
    paint(canvas);
    for (int y = first; y < last; ++y)
        for (int x = 0; x < m_picture.Width(); ++x)
            m_picture.At(x, y) = canvas.Image().At(x, y - begin);
}

CMask::CMask(int x0, int y0, int width, int height)
    : m_x0(x0), m_y0(y0), m_width(width), m_height(height),
      m_coverage(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0.0f)
{
}

float CMask::At(int x, int y) const
{
    int i = x - m_x0, j = y - m_y0;
    // Outside the block, coverage is zero.
    if (i < 0 || j < 0 || i >= m_width || j >= m_height)
        return 0;
    return Local(i, j);
}

CMask RectMask(const CCanvas &canvas, const t_rect &rect, float radius)
{
    float u = canvas.Unit();
    float cx = canvas.PixelX(rect.x + rect.w / 2), cy = canvas.PixelY(rect.y + rect.h / 2);
    // The corner radius is capped at half the shorter side.
    float bx = rect.w / 2 * u, by = rect.h / 2 * u, r = std::min({radius * u, bx, by});
    return FromDistance(BlockFor(canvas, rect.x, rect.y, rect.x + rect.w, rect.y + rect.h), [&](float px, float py) {
        // The signed distance of a rounded box, measured from the centre in pixels.
        float qx = std::abs(px - cx) - bx + r, qy = std::abs(py - cy) - by + r;
        if (qx <= 0 || qy <= 0)  // beside the corners the distance is to a side
            return std::max(qx, qy) - r;
        return std::hypot(qx, qy) - r;
    });
}

CMask EllipseMask(const CCanvas &canvas, float cx, float cy, float rx, float ry)
{
    float u = canvas.Unit();
    float ox = canvas.PixelX(cx), oy = canvas.PixelY(cy), ax = rx * u, ay = ry * u;
    return FromDistance(BlockFor(canvas, cx - rx, cy - ry, cx + rx, cy + ry), [&](float px, float py) {
        // The implicit function over its gradient: exact for circles, close for ellipses.
        float x = (px - ox) / ax, y = (py - oy) / ay;
        float k = std::sqrt(x * x + y * y);
        float gx = x / ax, gy = y / ay, g = std::sqrt(gx * gx + gy * gy);
        // The implicit value k - 1, divided by its gradient. At the exact centre the gradient
        // vanishes, so the centre is set to a full radius inside.
        return k > 0 ? (k - 1) * k / std::max(g, 1e-6f) : -std::min(ax, ay);
    });
}

CMask RingMask(const CCanvas &canvas, float cx, float cy, float radius, float width)
{
    float u = canvas.Unit();
    float reach = radius + width / 2;
    return FromDistance(BlockFor(canvas, cx - reach, cy - reach, cx + reach, cy + reach), [&](float px, float py) {
        // The distance from the centre line of the ring, less half its width.
        return std::abs(std::hypot(px - canvas.PixelX(cx), py - canvas.PixelY(cy)) - radius * u) - width / 2 * u;
    });
}

CMask LineMask(const CCanvas &canvas, const std::vector<t_point> &points, float width, bool closed)
{
    if (points.empty())
        return CMask();
    float u = canvas.Unit(), half = width / 2;
    std::vector<t_point> p;
    float x0 = points[0].x, y0 = points[0].y, x1 = x0, y1 = y0;
    for (const t_point &q : points) {
        p.push_back({canvas.PixelX(q.x), canvas.PixelY(q.y)});
        x0 = std::min(x0, q.x), y0 = std::min(y0, q.y), x1 = std::max(x1, q.x), y1 = std::max(y1, q.y);
    }
    // A closed line repeats its first point at the end; a lone point becomes a zero-length
    // segment, which draws as a dot.
    if (closed || p.size() == 1)
        p.push_back(p[0]);
    CMask mask = BlockFor(canvas, x0 - half, y0 - half, x1 + half, y1 + half);
    // Coverage falls with the distance, so the nearest segment's coverage is the most of
    // any segment's: each segment only visits the pixels near it.
    const float reach = half * u + 1;
    for (size_t k = 0; k + 1 < p.size(); ++k) {
        const t_point &a = p[k], &b = p[k + 1];
        // Each segment's window is its bounding box, widened by the half-width plus a pixel and
        // clipped to the mask.
        int i0 = std::max(0, static_cast<int>(std::floor(std::min(a.x, b.x) - reach)) - mask.X0());
        int i1 = std::min(mask.Width(), static_cast<int>(std::ceil(std::max(a.x, b.x) + reach)) - mask.X0());
        int j0 = std::max(0, static_cast<int>(std::floor(std::min(a.y, b.y) - reach)) - mask.Y0());
        int j1 = std::min(mask.Height(), static_cast<int>(std::ceil(std::max(a.y, b.y) + reach)) - mask.Y0());
        for (int j = j0; j < j1; ++j)
            for (int i = i0; i < i1; ++i) {
                float c = EdgeCoverage(SegmentDistance(mask.X0() + i + 0.5f, mask.Y0() + j + 0.5f, a, b) - half * u);
                float &o = mask.Local(i, j);
                o = std::max(o, c);
            }
    }
    return mask;
}

CMask PolygonMask(const CCanvas &canvas, const std::vector<t_point> &outline)
{
    return PolygonMask(canvas, std::vector<std::vector<t_point>>{outline});
}

CMask PolygonMask(const CCanvas &canvas, const std::vector<std::vector<t_point>> &outlines)
{
    struct t_edge {
        float x0, y0, x1, y1;
        int winding;
    };
        std::vector<t_edge> edges;
    float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
    for (const std::vector<t_point> &outline : outlines)
        for (size_t k = 0; k < outline.size(); ++k) {
            // The last point connects back to the first, so each outline is closed.
            t_point a = outline[k], b = outline[(k + 1) % outline.size()];
            minX = std::min(minX, a.x), maxX = std::max(maxX, a.x), minY = std::min(minY, a.y), maxY = std::max(maxY, a.y);
            // Horizontal edges never cross a sample row, so they are dropped; their end points
            // still count toward the bounds.
            if (a.y == b.y)
                continue;
            t_point pa = {canvas.PixelX(a.x), canvas.PixelY(a.y)}, pb = {canvas.PixelX(b.x), canvas.PixelY(b.y)};
            // Each edge is stored top to bottom; its winding records whether the outline ran down
            // (+1) or up (-1).
            if (a.y < b.y)
                edges.push_back({pa.x, pa.y, pb.x, pb.y, 1});
            else
                edges.push_back({pb.x, pb.y, pa.x, pa.y, -1});
        }
    if (edges.empty())
        return CMask();
    CMask mask = BlockFor(canvas, minX, minY, maxX, maxY);
    // Eight sample rows a pixel; along each row the covered spans count exactly.
    const int kRows = 8;
    std::vector<std::pair<float, int>> crossings;
    for (int j = 0; j < mask.Height(); ++j)
        for (int s = 0; s < kRows; ++s) {
            float y = mask.Y0() + j + (s + 0.5f) / kRows;
            crossings.clear();
            for (const t_edge &e : edges)
                if (y >= e.y0 && y < e.y1)
                    crossings.push_back({e.x0 + (y - e.y0) / (e.y1 - e.y0) * (e.x1 - e.x0), e.winding});
            std::sort(crossings.begin(), crossings.end());
            int winding = 0;
            for (size_t k = 0; k + 1 < crossings.size(); ++k) {
                // Non-zero rule: the span up to the next crossing is filled while the running
                // winding is non-zero, so holes drawn in the opposite direction stay empty.
                winding += crossings[k].second;
                if (winding == 0)
                    continue;
                float a = crossings[k].first - mask.X0(), b = crossings[k + 1].first - mask.X0();
                a = std::clamp(a, 0.0f, static_cast<float>(mask.Width()));
                b = std::clamp(b, 0.0f, static_cast<float>(mask.Width()));
                for (int i = static_cast<int>(a); i < b && i < mask.Width(); ++i) {
                    // Span ends are counted fractionally. A span from 2.3 to 4.6 gives pixel 2
                    // 0.7, pixel 3 1 and pixel 4 0.6, each divided by 8 sample rows.
                    float covered = std::min<float>(b, i + 1) - std::max<float>(a, i);
                    mask.Local(i, j) += covered / kRows;
                }
            }
        }
    return mask;
}

float TextWidth(CTypeface &typeface, const std::string &text, float capHeight)
{
    // Measure and PixelSizeForCap share the one face, so they run under the lock.
    std::lock_guard<std::mutex> lock(g_typefaceMutex);
    float size = PixelSizeForCap(typeface, capHeight);
    float width = 0;
    for (unsigned char c : text)
        width += typeface.Measure(c, size).advance;
    return width;
}

CMask TextMask(const CCanvas &canvas, CTypeface &typeface, const std::string &text, float x, float y,
               const t_text_style &style)
{
    float width = TextWidth(typeface, text, style.capHeight);
    // Text wider than maxWidth is squeezed sideways: 120 units against a maximum of 100 gives
    // xScale 0.833.
    float xScale = style.maxWidth > 0 && width > style.maxWidth ? style.maxWidth / width : 1;
    float shown = width * xScale;
    // align below zero anchors the left end at x, zero centres the text on x, and above zero
    // anchors the right end.
    float left = style.align < 0 ? x : style.align == 0 ? x - shown / 2 : x - shown;
    const float u = canvas.Unit();
    // The block reaches 1.6 cap heights above the baseline and 0.6 below, with 3 spare pixels, to
    // hold accents and descenders.
    CMask mask = BlockFor(canvas, left, y - style.capHeight * 1.6f, left + shown, y + style.capHeight * 0.6f, 3);
    // The lock is taken only after TextWidth returns, because TextWidth takes the same
    // non-recursive mutex.
    std::lock_guard<std::mutex> lock(g_typefaceMutex);
    float size = PixelSizeForCap(typeface, style.capHeight * u);
    float pen = canvas.PixelX(left);
    // The baseline moves from picture rows into this band's rows.
    int baseline = static_cast<int>(std::lround(y * u)) - canvas.Origin();
    for (unsigned char c : text) {
        int origin = static_cast<int>(std::floor(pen));
        // The pen's fraction of a pixel is passed on, so glyphs keep their sub-pixel spacing.
        t_glyph_raster glyph = typeface.Render(c, size, xScale, pen - origin);
        for (int j = 0; j < glyph.height; ++j)
            for (int i = 0; i < glyph.width; ++i) {
                int mi = origin + glyph.left + i - mask.X0(), mj = baseline - glyph.top + j - mask.Y0();
                if (mi >= 0 && mj >= 0 && mi < mask.Width() && mj < mask.Height())
                    mask.Local(mi, mj) = std::max(mask.Local(mi, mj), glyph.coverage[static_cast<size_t>(j) * glyph.width + i]);
            }
        pen += typeface.Measure(c, size).advance * xScale;
    }
    return mask;
}

CMask Union(const CMask &a, const CMask &b)
{
    // An empty mask adds nothing, so the other mask comes back as it is.
    if (b.Empty())
        return a;
    if (a.Empty())
        return b;
    int x0 = std::min(a.X0(), b.X0()), y0 = std::min(a.Y0(), b.Y0());
    int x1 = std::max(a.X0() + a.Width(), b.X0() + b.Width()), y1 = std::max(a.Y0() + a.Height(), b.Y0() + b.Height());
    // The result spans the bounding box of both masks.
    CMask out = Reframed(a, x0, y0, x1 - x0, y1 - y0);
    CombineInto(out, b, [](float p, float q) { return std::max(p, q); });
    return out;
}

CMask Intersect(const CMask &a, const CMask &b)
{
    int x0 = std::max(a.X0(), b.X0()), y0 = std::max(a.Y0(), b.Y0());
    int x1 = std::min(a.X0() + a.Width(), b.X0() + b.Width()), y1 = std::min(a.Y0() + a.Height(), b.Y0() + b.Height());
    // With no overlap, the result is an empty mask.
    if (a.Empty() || b.Empty() || x1 <= x0 || y1 <= y0)
        return CMask();
    CMask out = Reframed(a, x0, y0, x1 - x0, y1 - y0);
    CombineInto(out, b, [](float p, float q) { return p * q; });
    return out;
}

CMask Subtract(const CMask &a, const CMask &b)
{
    CMask out = a;
    // a keeps its own block; b removes coverage in proportion to its own.
    CombineInto(out, b, [](float p, float q) { return p * (1 - q); });
    return out;
}

CMask Scaled(const CMask &mask, float factor)
{
    CMask out = mask;
    for (int j = 0; j < out.Height(); ++j)
        for (int i = 0; i < out.Width(); ++i)
            out.Local(i, j) = Clamp01(out.Local(i, j) * factor);
    return out;
}

CMask Dilate(const CCanvas &canvas, const CMask &mask, float radius)
{
    float r = radius * canvas.Unit();
    // The output grows by reach on every side to hold the spread.
    int reach = static_cast<int>(std::ceil(r + 0.5f));
    CMask out(mask.X0() - reach, mask.Y0() - reach, mask.Width() + 2 * reach, mask.Height() + 2 * reach);
    std::vector<int> dxs, dys;
    std::vector<float> falloffs;
    for (int dy = -reach; dy <= reach; ++dy)
        for (int dx = -reach; dx <= reach; ++dx) {
            // Offsets within r - 0.5 pixels get full strength, falling linearly to zero at r +
            // 0.5.
            float f = Clamp01(r + 0.5f - std::sqrt(static_cast<float>(dx * dx + dy * dy)));
            if (f > 0) {
                dxs.push_back(dx);
                dys.push_back(dy);
                falloffs.push_back(f);
            }
        }
    auto full = [&mask](int i, int j) {
        return i >= 0 && j >= 0 && i < mask.Width() && j < mask.Height() && mask.Local(i, j) >= 1;
    };
    for (int j = 0; j < mask.Height(); ++j)
        for (int i = 0; i < mask.Width(); ++i) {
            float c = mask.Local(i, j);
            if (c <= 0)
                continue;
            // Inside the shape a pixel only covers itself: the pixels at its edge reach
            // at least as far as it could.
            if (c >= 1 && full(i - 1, j) && full(i + 1, j) && full(i, j - 1) && full(i, j + 1)) {
                out.Local(i + reach, j + reach) = 1;
                continue;
            }
            for (size_t t = 0; t < dxs.size(); ++t) {
                float &o = out.Local(i + reach + dxs[t], j + reach + dys[t]);
                o = std::max(o, c * falloffs[t]);
            }
        }
    return out;
}

CMask Blur(const CCanvas &canvas, const CMask &mask, float radius, float dx, float dy)
{
    // Each box has half-width radius × unit / 2 pixels, at least 1.
    int r = std::max(1, static_cast<int>(std::lround(radius * canvas.Unit() / 2)));
    // Two passes spread up to 2r pixels, so a pad of 2r + 1 leaves room for everything.
    int pad = 2 * r + 1;
    int ox = static_cast<int>(std::lround(dx * canvas.Unit())), oy = static_cast<int>(std::lround(dy * canvas.Unit()));
    int width = mask.Width() + 2 * pad, height = mask.Height() + 2 * pad;
    std::vector<float> values(static_cast<size_t>(width) * height, 0.0f);
    for (int j = 0; j < mask.Height(); ++j)
        for (int i = 0; i < mask.Width(); ++i)
            values[static_cast<size_t>(j + pad) * width + i + pad] = mask.Local(i, j);
    // Two box passes each way come close to a Gaussian.
    for (int pass = 0; pass < 2; ++pass)
        BoxBlur(values, width, height, r);
    // The blurred mask is shifted by (dx, dy) layout units, rounded to whole pixels, as for a drop
    // shadow.
    CMask out(mask.X0() - pad + ox, mask.Y0() - pad + oy, width, height);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i)
            out.Local(i, j) = values[static_cast<size_t>(j) * width + i];
    return out;
}

// BlendOver, quicker where the picture below is already opaque, as most of it is.
void Blend(t_rgba &pixel, const t_rgba &colour, float coverage)
{
    // Over an opaque pixel, blending is a plain mix and the result stays opaque.
    if (pixel.a >= 1) {
        float t = Clamp01(colour.a * coverage);
        pixel = {pixel.r + (colour.r - pixel.r) * t, pixel.g + (colour.g - pixel.g) * t, pixel.b + (colour.b - pixel.b) * t, 1};
        return;
    }
    BlendOver(pixel, colour, coverage);
}

void Fill(CCanvas &canvas, const CMask &mask, const t_rgba &colour)
{
    CImage &image = canvas.Image();
    // Only the part of the mask that lies on the canvas is visited.
    int x0 = std::max(mask.X0(), 0), y0 = std::max(mask.Y0(), 0);
    int x1 = std::min(mask.X0() + mask.Width(), image.Width()), y1 = std::min(mask.Y0() + mask.Height(), image.Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float c = mask.Local(x - mask.X0(), y - mask.Y0());
            if (c > 0)
                Blend(image.At(x, y), colour, Clamp01(c));
        }
}

void Fill(CCanvas &canvas, const CMask &mask, const t_paint &paint)
{
    CImage &image = canvas.Image();
    float inverse = 1 / canvas.Unit();
    int x0 = std::max(mask.X0(), 0), y0 = std::max(mask.Y0(), 0);
    int x1 = std::min(mask.X0() + mask.Width(), image.Width()), y1 = std::min(mask.Y0() + mask.Height(), image.Height());
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float c = mask.Local(x - mask.X0(), y - mask.Y0());
            if (c > 0)
                Blend(image.At(x, y), paint((x + 0.5f) * inverse, (y + canvas.Origin() + 0.5f) * inverse), Clamp01(c));
        }
}

void Composite(CCanvas &canvas, const CImage &layer, const CMask &clip)
{
    CImage &image = canvas.Image();
    int x0 = std::max(clip.X0(), 0), y0 = std::max(clip.Y0(), 0);
    // The layer shares the canvas's pixel grid and is read only where it exists.
    int x1 = std::min({clip.X0() + clip.Width(), image.Width(), layer.Width()});
    int y1 = std::min({clip.Y0() + clip.Height(), image.Height(), layer.Height()});
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            float c = clip.Local(x - clip.X0(), y - clip.Y0());
            if (c > 0)
                Blend(image.At(x, y), layer.At(x, y), Clamp01(c));
        }
}

t_paint LinearGradient(t_point p0, const t_rgba &c0, t_point p1, const t_rgba &c1)
{
    float dx = p1.x - p0.x, dy = p1.y - p0.y;
    // The floor on the squared length stops a division by zero when the two points coincide.
    float length2 = std::max(dx * dx + dy * dy, 1e-9f);
    // The pixel is projected onto p0 to p1: the mix is 0 at p0 and 1 at p1, and clamped beyond
    // them.
    return [=](float x, float y) { return Mix(c0, c1, Clamp01(((x - p0.x) * dx + (y - p0.y) * dy) / length2)); };
}

t_paint RadialGradient(t_point centre, float radius, const t_rgba &c0, const t_rgba &c1)
{
    return [=](float x, float y) { return Mix(c0, c1, Clamp01(std::hypot(x - centre.x, y - centre.y) / radius)); };
}

t_rgba Rgb(int hex, float alpha)
{
    // For example, 0x80FF00 gives red 128/255 ≈ 0.502, green 1 and blue 0.
    return {((hex >> 16) & 0xFF) / 255.0f, ((hex >> 8) & 0xFF) / 255.0f, (hex & 0xFF) / 255.0f, alpha};
}

t_rgba Shade(const t_rgba &colour, float factor)
{
    // Each channel is clamped to [0, 1]; alpha is left unchanged.
    return {Clamp01(colour.r * factor), Clamp01(colour.g * factor), Clamp01(colour.b * factor), colour.a};
}

t_rgba WithAlpha(const t_rgba &colour, float alpha)
{
    return {colour.r, colour.g, colour.b, alpha};
}
