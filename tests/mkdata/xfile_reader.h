/*
 * Parses the text of an X model file into a t_xread_model of meshes, each with its positions,
 * faces, normals, texture coordinates, vertex colours and materials. CXTextReader keeps a byte
 * cursor into the caller's text. Next splits the text into tokens, and Int, Real and Expect
 * consume them. The recursive ReadFrame, ReadMesh and ReadMaterial walk the frame tree, and each
 * frame's matrix is multiplied onto its parent's, so mesh positions leave already placed. The
 * first failure is stored in the model's error along with its byte offset, and every loop stops
 * once an error is set.
 */
#pragma once

// A small reader of the X text files mkdata writes, strict about the separators a
// loader of the format relies on: ';' after each member, ',' between the elements
// of an array and ';' after its last. Frames' transforms are applied, so positions
// come out as the game places them. Every real must carry a decimal point.

#include "mkdata/formats.h"

#include <array>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

struct t_xread_material {
    std::array<float, 4> diffuse{};
    std::string texture;  // empty when the material has none
};

struct t_xread_mesh {
    std::string name;
    std::vector<std::array<float, 3>> positions;  // placed by the frames around the mesh
    std::vector<std::array<uint32_t, 3>> triangles;
    std::vector<std::array<float, 3>> normals;
    std::vector<std::array<uint32_t, 3>> normalTriangles;
    std::vector<std::array<float, 2>> uvs;
    std::vector<std::array<float, 4>> colours;
    std::vector<uint32_t> triangleMaterials;
    std::vector<t_xread_material> materials;
};

struct t_xread_model {
    std::vector<t_xread_mesh> meshes;
    std::string error;  // empty when the file read whole

    size_t TriangleCount() const
    {
        size_t n = 0;
        for (const t_xread_mesh &m : meshes)
            n += m.triangles.size();
        return n;
    }
    size_t VertexCount() const
    {
        size_t n = 0;
        for (const t_xread_mesh &m : meshes)
            n += m.positions.size();
        return n;
    }
    // The enclosed volume, positive when the triangles are clockwise seen from
    // outside in a left-handed space.
    double Volume() const
    {
        // Sums the signed volumes of the tetrahedra each triangle forms with the origin,
        // a·(b×c)/6. For example, a=(1,0,0), b=(0,1,0), c=(0,0,1) gives 1·(1·1−0·0)/6 = 1/6.
        double volume = 0;
        for (const t_xread_mesh &m : meshes)
            for (const auto &t : m.triangles) {
                const auto &a = m.positions[t[0]], &b = m.positions[t[1]], &c = m.positions[t[2]];
                volume += (a[0] * (b[1] * c[2] - b[2] * c[1]) - a[1] * (b[0] * c[2] - b[2] * c[0]) +
                           a[2] * (b[0] * c[1] - b[1] * c[0])) /
                          6.0;
            }
        return volume;
    }
    void Bounds(std::array<float, 3> &low, std::array<float, 3> &high) const
    {
        // With no positions at all, low stays above high, which marks empty bounds.
        low = {1e30f, 1e30f, 1e30f};
        high = {-1e30f, -1e30f, -1e30f};
        for (const t_xread_mesh &m : meshes)
            for (const auto &p : m.positions)
                for (int k = 0; k < 3; ++k) {
                    low[k] = std::min(low[k], p[k]);
                    high[k] = std::max(high[k], p[k]);
                }
    }
};

class CXTextReader {
public:
    explicit CXTextReader(const std::string &text) : m_text(text) {}

    t_xread_model Read()
    {
        // The header is the first 16 bytes; a text shorter than that compares unequal and fails.
        if (m_text.compare(0, 16, "xof 0302txt 0032") != 0)
            return Failed("not an X text file of version 3.2");
        m_at = 16;
        // Row-major identity, the root parent of every top-level frame.
        float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
        // Stops at the end of the text, where Next gives an empty token, or at the first error.
        while (m_model.error.empty() && !Next().empty()) {
            if (m_token != "Frame")
                return Failed("a frame expected, not " + m_token);
            ReadFrame(identity);
        }
        return m_model;
    }

private:
    // Only the first message is kept, so a follow-on failure cannot hide the cause. The model is
    // returned so that Read can hand it straight back.
    t_xread_model Failed(const std::string &why)
    {
        if (m_model.error.empty())
            m_model.error = why + " (at byte " + std::to_string(m_at) + ")";
        return m_model;
    }

    // The next token: a word, a number, a quoted string or one of { } ; ,
    const std::string &Next()
    {
        while (m_at < m_text.size() && std::isspace(static_cast<unsigned char>(m_text[m_at])))
            ++m_at;
        m_token.clear();
        if (m_at >= m_text.size())
            return m_token;
        char c = m_text[m_at];
        if (c == '{' || c == '}' || c == ';' || c == ',') {
            m_token = std::string(1, c);
            ++m_at;
        } else if (c == '"') {
            // A quoted token keeps its quotes; without a closing quote it runs to the end of the
            // text.
            size_t close = m_text.find('"', m_at + 1);
            if (close == std::string::npos)
                close = m_text.size() - 1;
            m_token = m_text.substr(m_at, close + 1 - m_at);
            m_at = close + 1;
        } else {
            // A word or number ends at whitespace, a separator, a brace or a quote.
            while (m_at < m_text.size() && !std::isspace(static_cast<unsigned char>(m_text[m_at])) &&
                   std::string("{};,\"").find(m_text[m_at]) == std::string::npos)
                m_token += m_text[m_at++];
        }
        return m_token;
    }

    // Returns whether no error exists yet, not only whether this token matched.
    bool Expect(const char *what)
    {
        if (Next() != what)
            Failed(std::string("'") + what + "' expected, not '" + m_token + "'");
        return m_model.error.empty();
    }

    // Digits only, so a sign is rejected. After any error the value is 0. A null `after` reads no
    // separator.
    uint32_t Int(const char *after = ";")
    {
        Next();
        if (m_token.empty() || m_token.find_first_not_of("0123456789") != std::string::npos)
            Failed("an integer expected, not '" + m_token + "'");
        uint32_t value = m_model.error.empty() ? static_cast<uint32_t>(std::stoul(m_token)) : 0;
        if (after)
            Expect(after);
        return value;
    }

    // The whole token must parse and contain a '.'. So "1.0" passes, while "1" and "1e5" fail. The
    // parsed value is still returned on failure.
    float Real(const char *after = ";")
    {
        Next();
        char *end = nullptr;
        float value = std::strtof(m_token.c_str(), &end);
        if (m_token.empty() || *end != '\0')
            Failed("a real expected, not '" + m_token + "'");
        else if (m_token.find('.') == std::string::npos)
            Failed("the real " + m_token + " has no decimal point");
        if (after)
            Expect(after);
        return value;
    }

    // After element i of an array of n: ',' between elements, ';' after the last.
    void ElementEnd(size_t i, size_t n) { Expect(i + 1 < n ? "," : ";"); }

    // Each element is N reals, each followed by ';', then ',' or ';'. For N=3 and two elements:
    // "1.0;2.0;3.0;,4.0;5.0;6.0;;". The vector is sized first, so elements not reached after an
    // error stay zero.
    template <size_t N>
    void Reals(std::vector<std::array<float, N>> &out, size_t count)
    {
        out.resize(count);
        for (size_t i = 0; i < count && m_model.error.empty(); ++i) {
            for (size_t k = 0; k < N; ++k)
                out[i][k] = Real();
            ElementEnd(i, count);
        }
    }

    // Each face reads as "3;a,b,c;" plus its separator; a vertex count other than 3 fails.
    void Triangles(std::vector<std::array<uint32_t, 3>> &out, size_t count)
    {
        out.resize(count);
        for (size_t i = 0; i < count && m_model.error.empty(); ++i) {
            if (Int() != 3)
                Failed("a triangle expected");
            out[i][0] = Int(",");
            out[i][1] = Int(",");
            out[i][2] = Int(";");
            ElementEnd(i, count);
        }
    }

    void ReadFrame(const float parent[16])
    {
        // The frame's name is read and not kept.
        Next();  // the name
        if (!Expect("{") || !Expect("FrameTransformMatrix") || !Expect("{"))
            return;
        float local[16];
        // Sixteen reals separated by ',' and closed by ';', then the matrix's own ';'.
        for (int i = 0; i < 16; ++i)
            local[i] = Real(i < 15 ? "," : ";");
        Expect(";");
        Expect("}");
        // Row vectors: placed = p * local * parent.
        float world[16];
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c) {
                world[r * 4 + c] = 0;
                for (int k = 0; k < 4; ++k)
                    world[r * 4 + c] += local[r * 4 + k] * parent[k * 4 + c];
            }
        // Children are frames or meshes in any order until the frame's '}'.
        while (m_model.error.empty()) {
            Next();
            if (m_token == "}")
                return;
            if (m_token == "Frame")
                ReadFrame(world);
            else if (m_token == "Mesh")
                ReadMesh(world);
            else
                Failed("a frame or a mesh expected, not " + m_token);
        }
    }

    void ReadMesh(const float world[16])
    {
        t_xread_mesh mesh;
        mesh.name = Next();
        Expect("{");
        // The vertex count is read first, then the positions.
        Reals(mesh.positions, Int());
        for (auto &p : mesh.positions) {
            std::array<float, 3> placed;
            for (int c = 0; c < 3; ++c)
                placed[c] = p[0] * world[c] + p[1] * world[4 + c] + p[2] * world[8 + c] + world[12 + c];
            p = placed;
        }
        Triangles(mesh.triangles, Int());
        // Each sub-object is a name, '{', a body and '}'; the mesh's own '}' ends the loop.
        while (m_model.error.empty()) {
            Next();
            if (m_token == "}")
                break;
            std::string object = m_token;
            if (!Expect("{"))
                break;
            if (object == "MeshNormals") {
                // Normals are stored as read; the frames' matrices do not touch them.
                Reals(mesh.normals, Int());
                Triangles(mesh.normalTriangles, Int());
            } else if (object == "MeshTextureCoords") {
                Reals(mesh.uvs, Int());
            } else if (object == "MeshVertexColors") {
                size_t count = Int();
                mesh.colours.resize(count);
                for (size_t i = 0; i < count && m_model.error.empty(); ++i) {
                    // Each entry is "i;r;g;b;a;;" plus its separator, and i must equal the entry's
                    // position.
                    if (Int() != i)
                        Failed("vertex colours out of order");
                    for (float &c : mesh.colours[i])
                        c = Real();
                    Expect(";");
                    ElementEnd(i, count);
                }
            } else if (object == "MeshMaterialList") {
                // Material count, then face count, then one material index per face, separated by
                // ',' and closed by ';;'. The materials follow inline.
                size_t materials = Int(), count = Int();
                for (size_t i = 0; i < count && m_model.error.empty(); ++i)
                    mesh.triangleMaterials.push_back(Int(i + 1 < count ? "," : ";"));
                Expect(";");
                for (size_t i = 0; i < materials && m_model.error.empty(); ++i)
                    mesh.materials.push_back(ReadMaterial());
            } else {
                Failed("an unknown object " + object);
            }
            Expect("}");
        }
        // The mesh is kept even when an error cut it short, so the partial data stays visible next
        // to the error.
        m_model.meshes.push_back(mesh);
    }

    t_xread_material ReadMaterial()
    {
        t_xread_material material;
        if (!Expect("Material") || !Expect("{"))
            return material;
        // Diffuse as four reals each closed by ';', then the colour's own ';'.
        for (float &c : material.diffuse)
            c = Real();
        Expect(";");
        Real();  // power
        // Two more three-real colours, each closed by an extra ';', are read and dropped.
        for (int colour = 0; colour < 2; ++colour) {
            for (int k = 0; k < 3; ++k)
                Real();
            Expect(";");
        }
        // Either the optional TextureFilename or the material's closing '}'.
        Next();
        if (m_token == "TextureFilename") {
            Expect("{");
            Next();
            if (m_token.size() < 2 || m_token.front() != '"')
                Failed("a texture name expected");
            else
                material.texture = m_token.substr(1, m_token.size() - 2);
            Expect(";");
            Expect("}");
            // Moves past the texture so that the check below sees the material's '}'.
            Next();
        }
        if (m_token != "}")
            Failed("the end of a material expected");
        return material;
    }

    // A reference, so the text must outlive the reader; ReadXFile keeps it in a local for the
    // whole Read.
    const std::string &m_text;
    // Byte offset of the next unread character, reported in error messages.
    size_t m_at = 0;
    std::string m_token;
    t_xread_model m_model;
};

inline t_xread_model ReadXFile(const std::string &path)
{
    std::string text = FileBytes(path);
    return CXTextReader(text).Read();
}
