#pragma once

#include "draw.h"

#include <vector>

// The shapes that several pictures share, drawn in the interface's inked style (see
// ui_style.h). Sizes are layout units of the canvas; "box" shapes fill their box.

// An arrow from tail to tip: a shaft of the width and a head head long and twice as wide.
CMask ArrowMask(const CCanvas &canvas, t_point tail, t_point tip, float width, float head);

// The main menu's chapter arrow filling its button: pointing up or down.
CMask ChapterArrowMask(const CCanvas &canvas, const t_rect &button, bool up);

// A stretch of railway along the centre line: ballast, sleepers and two rails, gauge
// being the distance between the rails. Rails take the colour given.
void PaintRailway(CCanvas &canvas, const std::vector<t_point> &centre, float gauge, const t_rgba &rails);
// Several stretches laid together, as the routes of a point: all ballast, then all
// sleepers, then all rails, so that crossing rails stay on top.
void PaintRailway(CCanvas &canvas, const std::vector<std::vector<t_point>> &centres, float gauge, const t_rgba &rails);
// The centre line of an arc: from start, leaving along heading (radians, 0 = +x,
// positive towards +y), turning by angle (radians, positive towards +y) on the radius.
std::vector<t_point> ArcPoints(t_point start, float heading, float radius, float angle, int steps = 24);

// Side views facing right, standing on the bottom of the box.
enum class LocoKind { Steam, Diesel, Electric };
void PaintLocomotive(CCanvas &canvas, const t_rect &box, LocoKind kind, const t_rgba &body);
enum class WagonKind { Box, Tank, Open };
void PaintWagon(CCanvas &canvas, const t_rect &box, WagonKind kind, const t_rgba &body);

void PaintHouse(CCanvas &canvas, const t_rect &box, const t_rgba &walls, const t_rgba &roof);
void PaintTree(CCanvas &canvas, const t_rect &box, const t_rgba &leaves);
// Two peaks, snow on the higher.
void PaintMountains(CCanvas &canvas, const t_rect &box);
// An arched bridge carrying a track over water.
void PaintBridge(CCanvas &canvas, const t_rect &box);
// A swirling portal ring of the colour.
void PaintTeleport(CCanvas &canvas, float cx, float cy, float radius, const t_rgba &colour);
// A chequered flag on its pole.
void PaintFlag(CCanvas &canvas, const t_rect &box);
// A pile of boulders.
void PaintStones(CCanvas &canvas, const t_rect &box);
// A rubber eraser, tilted; lit paints it amber.
void PaintEraser(CCanvas &canvas, const t_rect &box, bool lit);
// The tools of the service trains and the level's limits.
void PaintBomb(CCanvas &canvas, float cx, float cy, float radius);
void PaintHammer(CCanvas &canvas, const t_rect &box);
void PaintWrench(CCanvas &canvas, const t_rect &box);
void PaintStopSign(CCanvas &canvas, float cx, float cy, float radius);
void PaintClock(CCanvas &canvas, float cx, float cy, float radius);
// A point seen from above with its lever.
void PaintPointLever(CCanvas &canvas, const t_rect &box);
// An hourglass standing in the box.
void PaintHourglass(CCanvas &canvas, const t_rect &box);
// An open eye.
void PaintEye(CCanvas &canvas, float cx, float cy, float width);

// A four-pointed amber sparkle.
void PaintSparkle(CCanvas &canvas, float cx, float cy, float radius);
// A large amber "X" or tick over the box.
void PaintCross(CCanvas &canvas, float cx, float cy, float size, const t_rgba &colour);
void PaintTick(CCanvas &canvas, float cx, float cy, float size, const t_rgba &colour);
// A ring with a plus or minus in it.
void PaintSign(CCanvas &canvas, float cx, float cy, float size, bool plus, const t_rgba &colour);
