#include "icons.h"

#include "mkdata_fail.h"
#include "pictograms.h"
#include "ui_style.h"

#include <algorithm>

namespace {

constexpr float kLabelBaseline = 111;
constexpr float kLabelCap = 20;

// Grey of the same brightness, for the muted look.
t_rgba Greyed(const t_rgba &c, float amount)
{
    float grey = 0.3f * c.r + 0.55f * c.g + 0.15f * c.b;
    return Mix(c, {grey, grey, grey, c.a}, amount);
}

// The tile's face inside its brass frame.
CMask Inside(const CCanvas &canvas)
{
    return RectMask(canvas, {8, 8, 112, 112}, 13);
}

void CheckLabel(const std::string &label)
{
    if (label.size() > 8)
        Fail("the icon label \"%s\" is longer than 8 characters", label.c_str());
}

// The tile without pictogram or label, the same under every icon: painted once.
CImage PaintTile(bool lit)
{
    CCanvas canvas(kIconSide, kIconSide);
    ui::PaintPanel(canvas, {3, 3, 122, 122}, 18, 5);
    if (lit)
        Fill(canvas, Inside(canvas), RadialGradient({64, 50}, 70, WithAlpha(ui::kAmber, 0.75f), WithAlpha(ui::kAmberDeep, 0.35f)));
    return canvas.Image();
}

const CImage &IconTile(bool lit)
{
    static const CImage plain = PaintTile(false), glowing = PaintTile(true);
    return lit ? glowing : plain;
}

}  // namespace

CImage PaintIcon(CTypeface &typeface, const std::string &label, const t_pictogram &pictogram, IconLook look)
{
    CheckLabel(label);
    CCanvas canvas(kIconSide, kIconSide);
    canvas.Image() = IconTile(look == IconLook::Lit);
    CMask inside = Inside(canvas);
    // The label sits on a darker band so that it reads over any pictogram colour.
    Fill(canvas, Intersect(inside, RectMask(canvas, {0, 89, 128, 40})), WithAlpha(ui::kSlateDeep, 0.55f));
    // The pictogram is drawn on a layer of its own and kept inside the tile.
    CCanvas layer(kIconSide, kIconSide);
    pictogram(layer, kPictogramArea);
    Composite(canvas, layer.Image(), inside);
    ui::PaintLabel(canvas, typeface, label, 64, kLabelBaseline, {kLabelCap, 0, 110},
                   look == IconLook::Lit ? ui::kCream : look == IconLook::Muted ? Shade(ui::kCream, 0.8f) : ui::kCream);
    if (look == IconLook::Muted) {
        CImage &image = canvas.Image();
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                t_rgba &p = image.At(x, y);
                p = Shade(Greyed(p, 0.7f), 0.88f);
            }
    }
    return canvas.Image();
}

CImage PaintSpinIcon(CTypeface &typeface, const std::string &label, const t_pictogram &pictogram)
{
    CheckLabel(label);
    CCanvas canvas(kIconSide, kIconSide);
    canvas.Image() = IconTile(false);
    CMask inside = Inside(canvas);
    CCanvas layer(kIconSide, kIconSide);
    pictogram(layer, {28, 36, 72, 54});
    Composite(canvas, layer.Image(), Scaled(inside, 0.6f));
    Fill(canvas, Intersect(inside, RectMask(canvas, {0, 0, 128, 42})), WithAlpha(ui::kSlateDeep, 0.55f));
    ui::PaintLabel(canvas, typeface, label, 64, 34, {kLabelCap, 0, 106});
    PaintSign(canvas, 32, 100, 24, false, ui::kAmberDeep);
    PaintSign(canvas, 96, 100, 24, true, ui::kAmberDeep);
    return canvas.Image();
}
