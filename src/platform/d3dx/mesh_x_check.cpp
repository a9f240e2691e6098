#include "platform/d3dx/mesh_x_check.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr size_t kXFileHeaderSize = 16;
// Deeper frames would only exhaust the stack of the readers, which recurse per frame.
constexpr int kDeepestFrame = 128;

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool StartsWithNoCase(const char *p, const char *end, const char *word)
{
    size_t length = std::strlen(word);
    if (static_cast<size_t>(end - p) < length)
        return false;
    for (size_t i = 0; i < length; ++i) {
        char c = p[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i])
            return false;
    }
    return true;
}

// Reads the text format token by token exactly as Assimp's X parser does (its
// tokens, numbers, strings, comments and separators), so that both see the same
// counts and indices. Every reader gives false after Fail has set the reason.
class CXTextCheck {
public:
    CXTextCheck(const char *begin, const char *end) : m_begin(begin), m_p(begin), m_end(end) {}

    bool File(int &topLevelMeshes, std::string &reason);

private:
    bool Fail(const char *what);

    void SkipSpace();
    void SkipLine();
    std::string Token();
    bool Int(uint64_t &value);
    bool Float();
    bool Floats(int count);
    bool Vector(int count);
    bool Vectors(uint64_t count, int size);
    bool Faces(uint64_t count, bool polygons, uint64_t limit, const char *beyond);
    bool Separator();
    bool Semicolon();
    bool ClosingBrace();
    void OptionalSeparator();
    bool Head();
    bool String();

    bool Unknown();
    bool Template();
    bool Frame(int depth);
    bool Mesh();
    bool Normals(uint64_t faces);
    bool Colours(uint64_t vertices);
    bool TextureCoords(uint64_t vertices);
    bool MaterialList(uint64_t faces);
    bool Material();
    bool SkinWeights(uint64_t vertices);
    bool Ints(uint64_t count);

    const char *m_begin;
    const char *m_p;
    const char *m_end;
    std::string m_reason;
};

bool CXTextCheck::Fail(const char *what)
{
    if (m_reason.empty()) {
        long line = 1 + std::count(m_begin, std::min(m_p, m_end), '\n');
        m_reason = "line " + std::to_string(line) + ": " + what;
    }
    return false;
}

// Whitespace, and comments from "//" or "#" at the start of a token.
void CXTextCheck::SkipSpace()
{
    for (;;) {
        while (m_p < m_end && IsSpace(*m_p))
            ++m_p;
        if (m_p >= m_end)
            return;
        if ((m_p[0] == '/' && m_p + 1 < m_end && m_p[1] == '/') || m_p[0] == '#')
            SkipLine();
        else
            return;
    }
}

void CXTextCheck::SkipLine()
{
    while (m_p < m_end) {
        char c = *m_p++;
        if (c == '\n' || c == '\r')
            return;
    }
}

// A run up to whitespace; each of ; , { } is a token of its own. Empty at the end.
std::string CXTextCheck::Token()
{
    SkipSpace();
    std::string token;
    while (m_p < m_end && !IsSpace(*m_p)) {
        char c = *m_p;
        if (c == ';' || c == ',' || c == '{' || c == '}') {
            if (token.empty())
                token.assign(m_p++, 1);
            break;
        }
        token += c;
        ++m_p;
    }
    return token;
}

// A count or an index: digits after an optional minus, then a separator. Negative
// values, which the parser would wrap into huge ones, and values past 32 bits fail.
bool CXTextCheck::Int(uint64_t &value)
{
    value = 0;
    SkipSpace();
    bool negative = m_p < m_end && *m_p == '-';
    if (negative)
        ++m_p;
    if (m_p >= m_end || !IsDigit(*m_p))
        return Fail("a number is expected");
    while (m_p < m_end && IsDigit(*m_p)) {
        value = value * 10 + static_cast<uint64_t>(*m_p - '0');
        if (value > UINT32_MAX)
            return Fail("a number is too large");
        ++m_p;
    }
    if (negative)
        return Fail("a count or index is negative");
    return Separator();
}

bool CXTextCheck::Ints(uint64_t count)
{
    uint64_t ignored;
    for (uint64_t i = 0; i < count; ++i)
        if (!Int(ignored))
            return false;
    return true;
}

// A real as the parser reads it: the odd spellings of some exporters, "nan", "inf",
// or digits with a decimal point or comma and an exponent; then a separator.
bool CXTextCheck::Float()
{
    SkipSpace();
    // The parser steps over nine characters for both spellings of #IND00.
    static const struct {
        const char *spelling;
        size_t step;
    } kOddSpellings[] = {{"-1.#IND00", 9}, {"1.#IND00", 9}, {"1.#QNAN0", 8}};
    for (const auto &odd : kOddSpellings) {
        size_t length = std::strlen(odd.spelling);
        if (static_cast<size_t>(m_end - m_p) >= length && std::memcmp(m_p, odd.spelling, length) == 0) {
            m_p = std::min(m_end, m_p + odd.step);
            return Separator();
        }
    }
    if (m_p < m_end && (*m_p == '-' || *m_p == '+'))
        ++m_p;
    if (StartsWithNoCase(m_p, m_end, "nan")) {
        m_p += 3;
        return Separator();
    }
    if (StartsWithNoCase(m_p, m_end, "inf")) {
        m_p += 3;
        if (StartsWithNoCase(m_p, m_end, "inity"))
            m_p += 5;
        return Separator();
    }
    auto pointThenDigit = [this] {
        return m_p + 1 < m_end && (*m_p == '.' || *m_p == ',') && IsDigit(m_p[1]);
    };
    if (!(m_p < m_end && IsDigit(*m_p)) && !pointThenDigit())
        return Fail("a real number is expected");
    while (m_p < m_end && IsDigit(*m_p))
        ++m_p;
    if (pointThenDigit()) {
        ++m_p;
        while (m_p < m_end && IsDigit(*m_p))
            ++m_p;
    } else if (m_p < m_end && *m_p == '.') {
        ++m_p;
    }
    if (m_p < m_end && (*m_p == 'e' || *m_p == 'E')) {
        ++m_p;
        if (m_p < m_end && (*m_p == '-' || *m_p == '+'))
            ++m_p;
        if (!(m_p < m_end && IsDigit(*m_p)))
            return Fail("a real number has no exponent digits");
        while (m_p < m_end && IsDigit(*m_p))
            ++m_p;
    }
    return Separator();
}

bool CXTextCheck::Floats(int count)
{
    for (int i = 0; i < count; ++i)
        if (!Float())
            return false;
    return true;
}

// A vector or colour: its reals and an optional separator.
bool CXTextCheck::Vector(int count)
{
    if (!Floats(count))
        return false;
    OptionalSeparator();
    return true;
}

bool CXTextCheck::Vectors(uint64_t count, int size)
{
    for (uint64_t i = 0; i < count; ++i)
        if (!Vector(size))
            return false;
    return true;
}

// A list of faces, each a count of corners (at least three for polygons) and as many
// indices below the limit.
bool CXTextCheck::Faces(uint64_t count, bool polygons, uint64_t limit, const char *beyond)
{
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t corners;
        if (!Int(corners))
            return false;
        if (polygons && corners < 3)
            return Fail("a face has fewer than three corners");
        for (uint64_t k = 0; k < corners; ++k) {
            uint64_t index;
            if (!Int(index))
                return false;
            if (index >= limit)
                return Fail(beyond);
        }
        OptionalSeparator();
    }
    return true;
}

bool CXTextCheck::Separator()
{
    std::string token = Token();
    return token == ";" || token == "," ? true : Fail("a separator (';' or ',') is expected");
}

bool CXTextCheck::Semicolon()
{
    return Token() == ";" ? true : Fail("a semicolon is expected");
}

bool CXTextCheck::ClosingBrace()
{
    return Token() == "}" ? true : Fail("a closing brace is expected");
}

void CXTextCheck::OptionalSeparator()
{
    SkipSpace();
    if (m_p < m_end && (*m_p == ';' || *m_p == ','))
        ++m_p;
}

// An object's optional name and its opening brace.
bool CXTextCheck::Head()
{
    std::string token = Token();
    if (token != "{" && Token() != "{")
        return Fail("an opening brace is expected");
    return true;
}

// A quoted string followed by a semicolon.
bool CXTextCheck::String()
{
    SkipSpace();
    if (m_p >= m_end || *m_p != '"')
        return Fail("a quoted string is expected");
    const char *close = std::find(m_p + 1, m_end, '"');
    if (m_end - close < 2 || close[1] != ';')
        return Fail("a string does not end in a quote and a semicolon");
    m_p = close + 2;
    return true;
}

// What the parser skips: tokens up to an opening brace, then to the brace closing it.
bool CXTextCheck::Unknown()
{
    std::string token;
    do {
        token = Token();
        if (token.empty())
            return Fail("the file ends inside an object");
    } while (token != "{");
    for (int open = 1; open > 0;) {
        token = Token();
        if (token.empty())
            return Fail("the file ends inside an object");
        open += token == "{" ? 1 : token == "}" ? -1 : 0;
    }
    return true;
}

// Its class id is read as one token whatever it is.
bool CXTextCheck::Template()
{
    if (!Head())
        return false;
    Token();
    for (std::string token = Token(); token != "}"; token = Token())
        if (token.empty())
            return Fail("the file ends inside a template");
    return true;
}

bool CXTextCheck::File(int &topLevelMeshes, std::string &reason)
{
    if (static_cast<size_t>(m_end - m_begin) < kXFileHeaderSize || std::memcmp(m_begin, "xof ", 4) != 0) {
        reason = "not an X file";
        return false;
    }
    if (std::memcmp(m_begin + 8, "txt ", 4) != 0) {
        reason = "not a text X file";
        return false;
    }
    m_p = m_begin + kXFileHeaderSize;
    SkipLine();
    topLevelMeshes = 0;
    bool read = true;
    for (std::string token = Token(); read && !token.empty(); token = Token()) {
        if (token == "template") {
            read = Template();
        } else if (token == "Frame") {
            read = Frame(1);
        } else if (token == "Mesh") {
            read = Mesh();
            ++topLevelMeshes;
        } else if (token == "Material") {
            read = Material();
        } else if (token != "}") {
            read = Unknown();
        }
    }
    reason = m_reason;
    return read;
}

bool CXTextCheck::Frame(int depth)
{
    if (depth > kDeepestFrame)
        return Fail("frames are nested too deeply");
    if (!Head())
        return false;
    for (;;) {
        std::string token = Token();
        bool read;
        if (token.empty())
            return Fail("the file ends inside a frame");
        if (token == "}")
            return true;
        if (token == "Frame")
            read = Frame(depth + 1);
        else if (token == "FrameTransformMatrix")
            read = Head() && Floats(16) && Semicolon() && ClosingBrace();
        else if (token == "Mesh")
            read = Mesh();
        else
            read = Unknown();
        if (!read)
            return false;
    }
}

bool CXTextCheck::Mesh()
{
    uint64_t vertices, faces;
    if (!Head() || !Int(vertices) || !Vectors(vertices, 3) || !Int(faces) ||
        !Faces(faces, true, vertices, "a face names a vertex beyond the mesh's vertex count"))
        return false;
    // A second list would add its indices to the first one's.
    bool hasMaterialList = false;
    for (;;) {
        std::string token = Token();
        bool read;
        if (token.empty())
            return Fail("the file ends inside a mesh");
        if (token == "}")
            return true;
        if (token == "MeshNormals")
            read = Normals(faces);
        else if (token == "MeshTextureCoords")
            read = TextureCoords(vertices);
        else if (token == "MeshVertexColors")
            read = Colours(vertices);
        else if (token == "MeshMaterialList" && hasMaterialList)
            read = Fail("a mesh has a second material list");
        else if (token == "MeshMaterialList")
            read = hasMaterialList = MaterialList(faces);
        else if (token == "XSkinMeshHeader")
            read = Head() && Ints(3) && ClosingBrace();
        else if (token == "SkinWeights")
            read = SkinWeights(vertices);
        else
            read = Unknown();
        if (!read)
            return false;
    }
}

bool CXTextCheck::Normals(uint64_t faces)
{
    uint64_t normals, normalFaces;
    if (!Head() || !Int(normals) || !Vectors(normals, 3) || !Int(normalFaces))
        return false;
    if (normalFaces != faces)
        return Fail("the normals' face count differs from the mesh's");
    return Faces(normalFaces, false, normals, "a face names a normal beyond the normal count") && ClosingBrace();
}

// The parser would refuse another count itself, but by an exception that leaks the
// mesh it was reading.
bool CXTextCheck::TextureCoords(uint64_t vertices)
{
    uint64_t count;
    if (!Head() || !Int(count))
        return false;
    if (count != vertices)
        return Fail("the texture coordinate count differs from the vertex count");
    return Vectors(count, 2) && ClosingBrace();
}

bool CXTextCheck::Colours(uint64_t vertices)
{
    uint64_t count;
    if (!Head() || !Int(count))
        return false;
    if (count != vertices)
        return Fail("the vertex colour count differs from the vertex count");
    for (uint64_t i = 0; i < count; ++i) {
        uint64_t index;
        if (!Int(index))
            return false;
        if (index >= vertices)
            return Fail("a vertex colour names a vertex beyond the vertex count");
        if (!Vector(4))
            return false;
        OptionalSeparator();
    }
    return ClosingBrace();
}

// One material index per face, or a single one that all faces share; every index
// must name a material the list defines, inline or by reference, and the list must
// define every material it declares.
bool CXTextCheck::MaterialList(uint64_t faces)
{
    uint64_t declared, indices;
    if (!Head() || !Int(declared) || !Int(indices))
        return false;
    // A single index for a mesh without faces would be copied onto faces that are not there.
    if (indices != faces && !(indices == 1 && faces > 0))
        return Fail("the material indices are neither one per face nor one for all");
    uint64_t highestIndex = 0;
    for (uint64_t i = 0; i < indices; ++i) {
        uint64_t index;
        if (!Int(index))
            return false;
        highestIndex = std::max(highestIndex, index);
    }
    if (m_p < m_end && *m_p == ';')
        ++m_p;
    uint64_t defined = 0;
    for (;;) {
        std::string token = Token();
        bool read;
        if (token.empty())
            return Fail("the file ends inside a material list");
        if (token == "}")
            break;
        if (token == "{") {
            read = !Token().empty() && ClosingBrace();  // a material named by reference
            ++defined;
        } else if (token == "Material") {
            read = Material();
            ++defined;
        } else if (token == ";") {
            read = true;
        } else {
            read = Unknown();
        }
        if (!read)
            return false;
    }
    if (defined < declared)
        return Fail("a material list defines fewer materials than it declares");
    if (indices > 0 && highestIndex >= defined)
        return Fail("a face names a material beyond the material list");
    return true;
}

bool CXTextCheck::Material()
{
    if (!Head() || !Vector(4) || !Float() || !Vector(3) || !Vector(3))
        return false;
    for (;;) {
        std::string token = Token();
        bool read;
        if (token.empty())
            return Fail("the file ends inside a material");
        if (token == "}")
            return true;
        if (token == "TextureFilename" || token == "TextureFileName" || token == "NormalmapFilename" ||
            token == "NormalmapFileName")
            read = Head() && String() && ClosingBrace();
        else
            read = Unknown();
        if (!read)
            return false;
    }
}

bool CXTextCheck::SkinWeights(uint64_t vertices)
{
    uint64_t weights;
    if (!Head() || !String() || !Int(weights))
        return false;
    for (uint64_t i = 0; i < weights; ++i) {
        uint64_t index;
        if (!Int(index))
            return false;
        if (index >= vertices)
            return Fail("a skin weight names a vertex beyond the vertex count");
    }
    for (uint64_t i = 0; i < weights + 16; ++i)
        if (!Float())
            return false;
    return Semicolon() && ClosingBrace();
}

}  // namespace

bool CheckXText(const uint8_t *bytes, size_t size, int &topLevelMeshes, std::string &reason)
{
    const char *begin = reinterpret_cast<const char *>(bytes);
    return CXTextCheck(begin, begin + size).File(topLevelMeshes, reason);
}

}  // namespace platform
