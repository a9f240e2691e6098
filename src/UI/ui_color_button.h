#pragma once

#include "UI/ui_button.h"

#include <cstdint>

// A button that shows a plain colour (0xRRGGBB) instead of a picture.
class CUIColorButton : public CUIButton {
public:
    CUIColorButton(int look, CUIBase *parent, uint32_t color);

    int GetType() override;
    void Render(CRendDevice *device, int with_children, int children_only) override;

    virtual uint32_t GetColor();

private:
    uint32_t m_color;
};
