#pragma once

#include "draw.h"

// The one look of the game's interface: slate-blue panels framed in brass, cream
// labels and pictograms inked with a dark outline, amber where something is lit or
// chosen. Every picture mkdata composes for the interface is drawn through these.
namespace ui {

extern const t_rgba kSlateLight, kSlate, kSlateDark, kSlateDeep;
extern const t_rgba kBrassLight, kBrass, kBrassDark;
extern const t_rgba kCream, kAmber, kAmberDeep, kInk;
// Colours of things in pictograms.
extern const t_rgba kGrass, kEarth, kRock, kWater, kSignalRed, kSignalGreen, kSteel;

// A slate panel in its brass frame: edge is the frame's width, radius the outer corner.
void PaintPanel(CCanvas &canvas, const t_rect &rect, float radius, float edge);
// Slate filling the shape, lighter at the top of the box.
void PaintSlate(CCanvas &canvas, const CMask &shape, const t_rect &box, float lift = 0);
// Brass filling the shape, bright at the top of the box and dark at its bottom.
void PaintBrass(CCanvas &canvas, const CMask &shape, const t_rect &box);
// A shape inked: a soft shadow, a dark outline of the width, then the fill.
void PaintInked(CCanvas &canvas, const CMask &shape, const t_rgba &fill, float outline = 2);
void PaintInked(CCanvas &canvas, const CMask &shape, const t_paint &fill, float outline = 2);
// A soft halo of the colour around the shape.
void PaintGlow(CCanvas &canvas, const CMask &shape, const t_rgba &colour, float radius);
// An inked label (see TextMask for the placement).
void PaintLabel(CCanvas &canvas, CTypeface &typeface, const std::string &text, float x, float y,
                const t_text_style &style, const t_rgba &colour = kCream);

}  // namespace ui
