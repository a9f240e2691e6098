/*
 * Draws a model's frame tree into an image by software rasterisation. Gather flattens the frames,
 * composing each placement under its parent's, into world-space triangles that keep a pointer to
 * their material. RenderModel then builds an orthographic camera from view.towardsEye and fits the
 * projected extent of everything above cutBelow into a buffer kSamples times larger on each side.
 * It rasterises every triangle with a depth buffer and per-sample shading, then downsamples. The
 * material pointers refer into the model, so the model must outlive the faces.
 */
#include "model_render.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

// A 64 × 64 picture is drawn at 128 × 128 and resampled.
constexpr int kSamples = 2;  // a side: 2 x 2 samples a pixel

struct t_vertex {
    t_vec3 position, normal;
    t_vec2 uv;
    t_rgba colour;
};

struct t_face {
    t_vertex corners[3];
    const t_x_material *material;
};

void Gather(const t_x_frame &frame, const t_placement &outer, std::vector<t_face> &faces)
{
    // The frame's own placement applies first, then the parent's. Children receive the combined
    // placement.
    t_placement placement = outer * frame.placement;
    for (const t_x_mesh &mesh : frame.meshes)
        for (size_t t = 0; t < mesh.triangles.size(); ++t) {
            t_face face;
            face.material = &mesh.materials[mesh.triangleMaterials[t]];
            for (int k = 0; k < 3; ++k) {
                uint32_t p = mesh.triangles[t][k];
                t_vertex &v = face.corners[k];
                v.position = placement.Point(mesh.positions[p]);
                v.normal = Normalised(placement.Direction(mesh.normals[mesh.normalTriangles[t][k]]));
                // A mesh without texture coordinates samples (0, 0); one without vertex colours is
                // white.
                v.uv = mesh.uvs.empty() ? t_vec2{0, 0} : mesh.uvs[p];
                v.colour = mesh.colours.empty() ? t_rgba{1, 1, 1, 1} : mesh.colours[p];
            }
            faces.push_back(face);
        }
    for (const t_x_frame &child : frame.children)
        Gather(child, placement, faces);
}

t_rgba Sample(const CImage &texture, const t_vec2 &uv)
{
    // Texture coordinates wrap: -0.25 becomes 0.75. The min keeps coordinates just under 1 on the
    // last texel. The lookup takes the nearest texel without filtering.
    float u = uv.x - std::floor(uv.x), v = uv.y - std::floor(uv.y);
    int x = std::min(texture.Width() - 1, static_cast<int>(u * texture.Width()));
    int y = std::min(texture.Height() - 1, static_cast<int>(v * texture.Height()));
    return texture.At(x, y);
}

}  // namespace

CImage RenderModel(const t_x_frame &model, const std::map<std::string, CImage> &textures, const t_model_view &view,
                   int width, int height)
{
    std::vector<t_face> faces;
    Gather(model, t_placement{}, faces);

    // forward runs from the eye into the scene. right = world up × forward and up = forward ×
    // right: with towardsEye (0, 0, -1) they come out as (1, 0, 0) and (0, 1, 0).
    const t_vec3 forward = Normalised(view.towardsEye * -1.0f);
    const t_vec3 right = Normalised(Cross({0, 1, 0}, forward));
    const t_vec3 up = Cross(forward, right);
    // Light from above the viewer's left shoulder.
    const t_vec3 light = Normalised(view.towardsEye * 0.6f + t_vec3{0, 1.1f, 0} + right * -0.5f);

    // The bounds take only corners at or above the cut. Screen y is negated so rows run downward.
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (const t_face &face : faces)
        for (const t_vertex &v : face.corners)
            if (v.position.y >= view.cutBelow) {
                float sx = Dot(v.position, right), sy = -Dot(v.position, up);
                x0 = std::min(x0, sx), x1 = std::max(x1, sx), y0 = std::min(y0, sy), y1 = std::max(y1, sy);
            }
    const int w = width * kSamples, h = height * kSamples;
    CImage samples(w, h);
    // When nothing lies above the cut, or the extent has no width or height, the untouched buffer
    // is downsampled as it is.
    if (x1 <= x0 || y1 <= y0)
        return samples.Resampled(width, height);
    // One scale for both axes keeps proportions, and the offsets centre the shorter extent. With a
    // 128 × 128 buffer and an extent of 2 × 1, scale is 64 and the picture fills 64 rows, starting
    // 32 rows down.
    float scale = std::min(w / (x1 - x0), h / (y1 - y0));
    float ox = (w - (x1 - x0) * scale) / 2 - x0 * scale, oy = (h - (y1 - y0) * scale) / 2 - y0 * scale;

    std::vector<float> depth(static_cast<size_t>(w) * h, std::numeric_limits<float>::max());
    for (const t_face &face : faces) {
        float px[3], py[3], pz[3];
        for (int k = 0; k < 3; ++k) {
            const t_vec3 &p = face.corners[k].position;
            px[k] = Dot(p, right) * scale + ox;
            py[k] = -Dot(p, up) * scale + oy;
            pz[k] = Dot(p, forward);
        }
        // Twice the signed screen area. Dividing the weights by it makes them positive inside for
        // either winding, so back-facing triangles are drawn too. Edge-on triangles are dropped.
        float area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
        if (std::abs(area) < 1e-6f)
            continue;
        auto it = textures.find(face.material->texture);
        const CImage *texture = face.material->texture.empty() || it == textures.end() ? nullptr : &it->second;
        // The barycentric weights as linear functions of the pixel centre: weight k
        // = (ax[k] x + ay[k] y + a0[k]) / area; inside the triangle all three are >= 0.
        float ax[3], ay[3], a0[3];
        for (int k = 0; k < 3; ++k) {
            int p = (k + 1) % 3, q = (k + 2) % 3;
            ax[k] = (py[p] - py[q]) / area;
            ay[k] = (px[q] - px[p]) / area;
            a0[k] = (px[p] * py[q] - px[q] * py[p]) / area;
        }
        // Rows from the triangle's vertical extent, clipped to the buffer.
        int j0 = std::max(0, static_cast<int>(std::floor(std::min({py[0], py[1], py[2]}))));
        int j1 = std::min(h - 1, static_cast<int>(std::ceil(std::max({py[0], py[1], py[2]}))));
        for (int j = j0; j <= j1; ++j) {
            float y = j + 0.5f, left = 0, right = static_cast<float>(w);
            bool empty = false;
            // The span of the row where every weight is >= 0.
            for (int k = 0; k < 3; ++k) {
                // A weight ax·x + c is >= 0 right of -c/ax when ax > 0 and left of it when ax < 0.
                // With ax = 0 it is constant, and a negative c leaves the whole row outside.
                float c = ay[k] * y + a0[k];
                if (ax[k] > 0)
                    left = std::max(left, -c / ax[k]);
                else if (ax[k] < 0)
                    right = std::min(right, -c / ax[k]);
                else if (c < 0)
                    empty = true;
            }
            if (empty)
                continue;
            // Pixel i is covered when its centre, i + 0.5, lies within [left, right].
            int i0 = std::max(0, static_cast<int>(std::ceil(left - 0.5f))), i1 = std::min(w - 1, static_cast<int>(std::floor(right - 0.5f)));
            for (int i = i0; i <= i1; ++i) {
                float x = i + 0.5f;
                float b0 = ax[0] * x + ay[0] * y + a0[0], b1 = ax[1] * x + ay[1] * y + a0[1];
                float b2 = 1 - b0 - b1;
                // The span comes from float divisions, so the weights are checked again with a
                // small tolerance; shared edges therefore leave no gaps.
                if (b0 < -1e-4f || b1 < -1e-4f || b2 < -1e-4f)
                    continue;
                const t_vertex &a = face.corners[0], &b = face.corners[1], &c = face.corners[2];
                float worldY = a.position.y * b0 + b.position.y * b1 + c.position.y * b2;
                float z = pz[0] * b0 + pz[1] * b1 + pz[2] * b2;
                float &nearest = depth[static_cast<size_t>(j) * w + i];
                // A smaller z lies nearer the eye. The cut is tested per sample on the
                // interpolated world height, so a triangle crossing cutBelow is clipped exactly
                // there.
                if (worldY < view.cutBelow || z >= nearest)
                    continue;
                nearest = z;
                t_vec3 normal = Normalised(a.normal * b0 + b.normal * b1 + c.normal * b2);
                // Normals pointing away from the viewer are flipped, which lights the inner sides
                // of open surfaces as if they faced the eye.
                if (Dot(normal, forward) > 0)
                    normal = normal * -1.0f;
                t_rgba colour = face.material->diffuse;
                t_rgba tint = {a.colour.r * b0 + b.colour.r * b1 + c.colour.r * b2, a.colour.g * b0 + b.colour.g * b1 + c.colour.g * b2,
                               a.colour.b * b0 + b.colour.b * b1 + c.colour.b * b2, 1};
                if (texture) {
                    t_rgba texel = Sample(*texture, a.uv * b0 + b.uv * b1 + c.uv * b2);
                    tint = {tint.r * texel.r, tint.g * texel.g, tint.b * texel.b, 1};
                }
                // Ambient 0.42 plus up to 0.7 diffuse: a surface facing the light gets 1.12 before
                // the emissive colour is added and each channel is capped at 1.
                float lit = 0.42f + 0.7f * std::max(0.0f, Dot(normal, light));
                const t_vec3 &glow = face.material->emissive;
                samples.At(i, j) = {std::min(1.0f, colour.r * tint.r * lit + glow.x), std::min(1.0f, colour.g * tint.g * lit + glow.y),
                                    std::min(1.0f, colour.b * tint.b * lit + glow.z), 1};
            }
        }
    }
    // Averages the kSamples × kSamples samples down to the requested size.
    return samples.Resampled(width, height);
}
