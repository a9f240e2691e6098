#pragma once

#include <vector>

// A point of the ground plan: world x and z.
struct t_plan_point {
    float x;
    float z;
};

// The ground of one scene as a height function of world (x, z), made of a few features a
// level designer names: rolling land, hills, rivers, the sea and plateaus. The track's
// beds are pressed into it afterwards (CTrackBeds). Heights are world units; the water
// stands at -100, so land keeps above it and only rivers and the sea reach below.
class CLandscape {
public:
    // Flat land at the base height, which must lie above the water.
    explicit CLandscape(float baseHeight = kDefaultBase);
    void SetBase(float baseHeight) { m_base = baseHeight; }
    static constexpr float kDefaultBase = 30.0f;

    // Gradient noise of the amplitude over features of about the wavelength.
    void AddRolling(float amplitude, float wavelength);
    // A smooth round hill (negative height: a hollow) with its top at the centre.
    void AddHill(t_plan_point centre, float radius, float height);
    // A river along the course: its bed at bedHeight within half the width of the
    // course line, rising to the land over the bank's width beyond.
    void AddRiver(const std::vector<t_plan_point> &course, float width, float bank, float bedHeight);
    // The sea on the side of the line through a and b that the normal
    // (a.z - b.z, b.x - a.x) points to: its floor at floorHeight beyond the shore's width.
    void AddSea(t_plan_point a, t_plan_point b, float shore, float floorHeight);
    // A plateau at the height over the rectangle, its slopes falling to the land over
    // the margin.
    void AddPlateau(t_plan_point low, t_plan_point high, float height, float margin);

    float Height(float x, float z) const;

private:
    struct t_hill {
        t_plan_point centre;
        float radius;
        float height;
    };
    struct t_river {
        std::vector<t_plan_point> course;
        float width;
        float bank;
        float bed;
    };
    struct t_sea {
        t_plan_point a;
        t_plan_point b;
        float shore;
        float floor;
    };
    struct t_plateau {
        t_plan_point low;
        t_plan_point high;
        float height;
        float margin;
    };
    struct t_rolling {
        float amplitude;
        float wavelength;
    };

    float m_base;
    std::vector<t_rolling> m_rolling;
    std::vector<t_hill> m_hills;
    std::vector<t_river> m_rivers;
    std::vector<t_sea> m_seas;
    std::vector<t_plateau> m_plateaus;
};

// 0 at a, 1 at b, smooth in between and flat beyond.
float SmoothStep(float a, float b, float x);
