// The shapes file, every number on a line of its own:
//   file:   INTEGER(shape count) shape*      (a count below 1 holds no shape)
//   shape:  INTEGER(kind value) STRING(texture name) INTEGER(point count) INTEGER(mode)
//           REAL(width) REAL(height) (REAL(x) REAL(z))*point count
// A closed shape (mode 1, or 2 as read) keeps its outline without repeating the first
// point; any other mode but 0 reads as an open shape that ends at its first point.

#include "SCENE/SHAPE/shape_set.h"

#include "COMMON/reporters.h"
#include "SCENE/RAILWAYGRAPH/c_locale.h"
#include "SCENE/RAILWAYGRAPH/catalog_input.h"
#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAILWAYGRAPH/table_lexer.h"
#include "SCENE/RAILWAYGRAPH/scene_lexers.h"
#include "platform/win/atomic_file.h"
#include "platform/win/files.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// True when the file's mode ends the outline by its first point again in the edit
// buffer: every mode but 0.
bool TakesFirstPointAgain(int32_t mode)
{
    return mode != kShapeOpen;
}

// The most points a file may give one shape: all the edit buffer holds, but one less
// when the outline takes its first point again there.
int32_t MaxFilePoints(int32_t mode)
{
    return TakesFirstPointAgain(mode) ? kShapeEditCapacity - 1 : kShapeEditCapacity;
}

// One shape as the file gives it.
struct t_file_shape {
    int32_t kindValue;
    std::string name;
    int32_t count;
    int32_t mode;
    float width;
    float height;
    t_shape_point points[kShapeEditCapacity];
};

// Reads the count line and the shapes one at a time, logging the first bad token.
class CShapesFileParser {
public:
    explicit CShapesFileParser(CCatalogInput *input) : m_input(input) {}

    bool ReadCount(int32_t *count) { return m_input->NextInteger(count) || SyntaxError(); }

    bool ReadShape(t_file_shape *shape)
    {
        if (!m_input->NextInteger(&shape->kindValue) || !ReadName(&shape->name) ||
            !m_input->NextInteger(&shape->count) || !m_input->NextInteger(&shape->mode))
            return SyntaxError();
        if (shape->count < 0 || shape->count > MaxFilePoints(shape->mode)) {
            DebugLog("Shapes file line %d: a shape of %d points, more than %d or below 0", m_input->Line(),
                     shape->count, MaxFilePoints(shape->mode));
            return false;
        }
        if (!NextFloat(&shape->width) || !NextFloat(&shape->height))
            return SyntaxError();
        for (int32_t i = 0; i < shape->count; ++i)
            if (!NextFloat(&shape->points[i].x) || !NextFloat(&shape->points[i].z))
                return SyntaxError();
        return true;
    }

private:
    bool SyntaxError()
    {
        DebugLog("Shapes file syntax error on line %d", m_input->Line());
        return false;
    }

    // A REAL that a float holds.
    bool NextFloat(float *value)
    {
        double real;
        if (!m_input->NextReal(&real) || !(std::fabs(real) <= FLT_MAX))
            return false;
        *value = float(real);
        return true;
    }

    bool ReadName(std::string *name)
    {
        char *text = m_input->NextString();
        if (!text)
            return false;
        *name = text;
        std::free(text);
        return true;
    }

    CCatalogInput *m_input;
};

// True when the shape's name and numbers read back as written: the name a string the
// lexer takes, every number finite.
bool CanBeKept(const CShape *shape)
{
    const std::string &name = shape->GetName();
    if (name.size() > size_t(CTableLexer::kMaxString) || name.find('"') != std::string::npos)
        return false;
    bool finite = std::isfinite(shape->GetWidth()) && std::isfinite(shape->GetHeight());
    for (int i = 0; i < shape->GetPointCount(); ++i)
        finite = finite && std::isfinite(shape->GetPoints()[i].x) && std::isfinite(shape->GetPoints()[i].z);
    return finite;
}

void WriteShape(FILE *out, const CShape *shape)
{
    std::fprintf(out, "%d\n\"%s\"\n%d\n%d\n%5.5f\n%5.5f\n", shape->GetKindValue(), shape->GetName().c_str(),
                 shape->GetPointCount(), shape->GetMode(), shape->GetWidth(), shape->GetHeight());
    for (int i = 0; i < shape->GetPointCount(); ++i)
        std::fprintf(out, "%5.5f %5.5f\n", shape->GetPoints()[i].x, shape->GetPoints()[i].z);
}

}  // namespace

int CShapeSet::Read(const char *path)
{
    CSceneLexer *lexer = new (std::nothrow) CSceneLexer;
    ASSERT(lexer);
    CCatalogInput input(lexer);
    if (!path || !input.Open(path)) {
        DebugLog("Shapes file '%s' cannot be opened", path ? path : "");
        return 0;
    }
    CShapesFileParser parser(&input);
    int32_t count;
    if (!parser.ReadCount(&count))
        return 0;
    for (int32_t i = 0; i < count; ++i) {
        t_file_shape shape;
        if (!parser.ReadShape(&shape))
            return 0;
        // Through the edit buffer, an outline of any mode but 0 ended by its first point
        // again; the mode then finishes it as a close mode, so 1 and 2 close it and any
        // other value leaves it open, that point included.
        std::copy(shape.points, shape.points + shape.count, m_editPoints);
        m_editCount = shape.count;
        if (TakesFirstPointAgain(shape.mode) && m_editCount > 0)
            m_editPoints[m_editCount++] = m_editPoints[0];
        FinishShapeWith(shape.mode, shape.name.c_str(), shape.kindValue, shape.width, shape.height);
    }
    return 1;
}

int CShapeSet::Write(const char *path)
{
    ASSERT(path);
    for (t_list_node<CShape *> *node = FirstNode(&m_shapes); node; node = node->next)
        if (!CanBeKept(node->item)) {
            DebugLog("Shapes file '%s' cannot keep shape '%s'", path, node->item->GetName().c_str());
            return 0;
        }
    std::string hostPath;
    if (!platform::ResolveNewPath(path, hostPath)) {
        DebugLog("Shapes file '%s' cannot be written", path);
        return 0;
    }
    platform::CAtomicFile file(hostPath);
    if (FILE *out = file.File()) {
        CScopedCLocale numbers;
        std::fprintf(out, "%d // num shapes\n", m_shapes.num());
        for (t_list_node<CShape *> *node = FirstNode(&m_shapes); node; node = node->next)
            WriteShape(out, node->item);
    }
    if (!file.Commit()) {
        DebugLog("Shapes file '%s' cannot be written", path);
        return 0;
    }
    return 1;
}
