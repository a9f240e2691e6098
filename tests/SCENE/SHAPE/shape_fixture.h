#pragma once

#include "SCENE/RAILWAYGRAPH/list_nodes.h"
#include "SCENE/RAYTRACE/octree_fixture.h"
#include "SCENE/SHAPE/shape_set.h"
#include "support/captured_log.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The offscreen device in a folder of the test's own, the scene's split tree and a
// shape set on both. Rays come straight down onto the plane at their (x, z).
class ShapeTest : public MeshTest {
protected:
    void SetUp() override
    {
        MeshTest::SetUp();
        m_tree = SceneTree();
        m_set = std::make_unique<CShapeSet>(m_device.get(), m_tree.get());
    }
    void TearDown() override
    {
        m_set.reset();
        m_tree.reset();
        MeshTest::TearDown();
    }

    struct t_ray {
        float origin[3];
        float direction[3];
    };
    static t_ray Down(float x, float z) { return {{x, 1000.0f, z}, {0.0f, -1.0f, 0.0f}}; }

    // The set's shapes in list order.
    std::vector<CShape *> Shapes()
    {
        std::vector<CShape *> shapes;
        for (t_list_node<CShape *> *node = FirstNode(m_set->GetShapes()); node; node = node->next)
            shapes.push_back(node->item);
        return shapes;
    }

    static std::vector<t_shape_point> PointsOf(const CShape *shape)
    {
        return std::vector<t_shape_point>(shape->GetPoints(), shape->GetPoints() + shape->GetPointCount());
    }

    // Clicks the outline in, the second point following the ray as the editor moves it,
    // and finishes it with close mode 1: a closed shape of these points.
    void DrawClosed(const std::vector<t_shape_point> &points, const char *name = "road.tga", int32_t kind = 3,
                    float height = 5.0f)
    {
        t_ray first = Down(points[0].x, points[0].z);
        m_set->BeginShape(first.origin, first.direction, name, kind, 10.0f, height);
        for (size_t i = 1; i < points.size(); ++i) {
            t_ray ray = Down(points[i].x, points[i].z);
            m_set->MoveLastPoint(ray.origin, ray.direction);
            m_set->AddPoint(ray.origin, ray.direction);
        }
        m_set->FinishShape(kCloseAlways, nullptr);
    }

    // An open strip of these points, finished with close mode 0.
    void DrawOpen(const std::vector<t_shape_point> &points, float width = 10.0f, float height = 5.0f)
    {
        t_ray first = Down(points[0].x, points[0].z);
        m_set->BeginShape(first.origin, first.direction, "rail.tga", 0, width, height);
        for (size_t i = 1; i < points.size(); ++i) {
            t_ray ray = Down(points[i].x, points[i].z);
            m_set->MoveLastPoint(ray.origin, ray.direction);
            if (i + 1 < points.size())
                m_set->AddPoint(ray.origin, ray.direction);
        }
        m_set->FinishShape(kCloseNever, nullptr);
    }

    // The logged lines about shapes (a texture missing from the test folder logs too).
    static size_t ShapeLines(const CapturedLog &log)
    {
        std::istringstream lines(log.str());
        size_t count = 0;
        for (std::string line; std::getline(lines, line);)
            count += line.compare(0, 5, "Shape") == 0;
        return count;
    }

    std::unique_ptr<CSceneOctree> m_tree;
    std::unique_ptr<CShapeSet> m_set;
};

inline bool operator==(const t_shape_point &a, const t_shape_point &b)
{
    return a.x == b.x && a.z == b.z;
}

const std::vector<t_shape_point> kSquare = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
