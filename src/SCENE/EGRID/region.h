#pragma once

#include "COMMON/root_object.h"

// A brush of the terrain and skin editors: a rectangle of float weights (usually 0 to
// 1) that the colour grid and the height tools lay over a grid at a chosen point.
// A region is filled by one of five gradient shapes, optionally thinned by a random
// spray and modulated by a midpoint-displacement fractal with smoothing. Spray and
// fractal settings persist across fillings. Element (x, y) is data[y * sizeX + x].
class CRegion : public CRootObject {
public:
    // Gradient shapes of InitGradient.
    enum {
        kGradientConstant = 1,  // a
        kGradientRadial = 2,    // a at the centre falling to b on the inscribed ellipse
        kGradientLinear = 3,    // a cone from a at the centre to b on the ellipse
        kGradientFunction = 5,  // the plane a * u + b * v + c
        kGradientFunction2 = 6  // a sum of planes from a table
    };

    // Empty; spray on at 10 percent, fractal off.
    CRegion();
    // sx x sy elements, not cleared; spray and fractal off. Sizes must be positive.
    CRegion(int sx, int sy);
    // As above, every element v.
    CRegion(int sx, int sy, float v);
    // Copies own their arrays: a brush handed around by value never frees twice.
    CRegion(const CRegion &other);
    CRegion &operator=(const CRegion &other);
    ~CRegion() override;

    // Resizes to sx x sy and fills the region with a gradient shape, then applies the
    // fractal when it is on. The values after a are doubles (the usual promotion of
    // variadic floats: callers write 0.0, never 0): radial and linear take b; the
    // function takes b and c; the second function takes integer part of a as its
    // term count and one `float *` to its table. Returns 0, leaving the region
    // empty, for non-positive sizes, an unknown type or a failed allocation.
    virtual int InitGradient(int sx, int sy, int type, double a, ...);
    // Spray for the next fillings: each element survives with probability density
    // (0 to 1), else it takes the gradient's zero-weight value.
    virtual void Spray(int on, float density);
    // Fractal for the next fillings: subdivision levels up to depth are displaced;
    // amount is the threshold a displacement draw must pass, and also sets the
    // smoothing to amount / 0.1 passes.
    virtual void Fractal(int on, int depth, float amount);
    // Draws a new seed from the program-wide generator, which is not reseeded.
    virtual void FractalNewSeed();
    // Maps the values linearly onto 0 to 1; equal values all become 0.
    virtual void Normalize();
    virtual void Mul(float f);
    virtual void Set(float v);
    // Frees the arrays and leaves the region empty; repeatable.
    virtual void Done();

    // Unchecked access.
    float *Data() { return data; }
    int SizeX() { return sizeX; }
    int SizeY() { return sizeY; }
    float &Value(int x, int y) { return data[y * sizeX + x]; }
    float *operator()(int x, int y) { return &data[y * sizeX + x]; }
    // An element of the fractal work array, which exists only while it is applied.
    float &FValue(int x, int y) { return fdata[y * sizeX + x]; }

    float *data = nullptr;  // owned
    int sizeX = 0;
    int sizeY = 0;
    int sprayOn = 1;
    float sprayDensity = 10.0f;  // percent
    float *fdata = nullptr;      // owned, only during ApplyFractal
    int fractalOn = 0;
    float fractalAmount = 0.0f;
    int fractalDepth = 0;
    int seed = 0;  // nothing reads it back

protected:
    // About -24.5 to 24.7, centred near 0: a sum of five uniform draws.
    float Gauss();
    // The spray weight of one element: 1, or 0 when the spray thins it out.
    float GenerateValue();
    // One displacement step, 1 or 0; the argument is not read.
    float FractalValue(int level);

    // The fillers draw one spray weight per element, in element order, and return 1.
    int InitGradientConstant(float a);
    int InitGradientRadial(float a, float b);
    int InitGradientLinear(float a, float b);
    int InitGradientFunction(float a, float b, float c);
    // table[0] everywhere, plus n - 1 planes with slopes (table[2k], table[2k + 1]).
    int InitGradientFunction2(int n, float *table);

    // Bilinear fill of a block of the work array from its four corners.
    void GradientInterp2x2(int x0, int y0, int x1, int y1);
    // One smoothing pass over the whole work array; the arguments give its extent.
    void FractalSmooth(int x0, int y0, int x1, int y1, int unused);
    // Midpoint displacement of a block of the work array; edge flags 1 left, 2 right,
    // 4 bottom, 8 top say which edges this block computes.
    void GradientFractal2x2(int x0, int y0, int x1, int y1, int flags, float level);
    // Modulates the data by a fresh fractal when it is on; 0 when the work array
    // cannot be allocated.
    int ApplyFractal();

private:
    int Allocate(int sx, int sy);
    void CopyFrom(const CRegion &other);
};
