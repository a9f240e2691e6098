#pragma once

#include "draw.h"

#include <functional>
#include <string>

// The interface's icon: 128 x 128, a slate tile in a brass frame with a pictogram in
// the middle and a label of at most 8 characters under it (capitals 20 texels high,
// inked), so that it reads at the 50 x 50 of a toolbar button.

constexpr int kIconSide = 128;
// Where the pictogram goes, in texels.
constexpr t_rect kPictogramArea = {16, 14, 96, 72};

enum class IconLook {
    Normal,
    Lit,    // chosen or switched on: the tile glows amber
    Muted,  // switched off or waiting: greyed
};

using t_pictogram = std::function<void(CCanvas &canvas, const t_rect &area)>;

CImage PaintIcon(CTypeface &typeface, const std::string &label, const t_pictogram &pictogram,
                 IconLook look = IconLook::Normal);

// The tile of a number box: the label at the top, the pictogram faint behind the middle
// where the box shows its number, and minus and plus in the lower quarters where a
// click lowers or raises it.
CImage PaintSpinIcon(CTypeface &typeface, const std::string &label, const t_pictogram &pictogram);
