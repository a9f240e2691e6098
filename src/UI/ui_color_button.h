#pragma once

#include "UI/ui_button.h"

#include <cstdint>

// A button that shows a plain colour (0xRRGGBB) instead of a picture.
class CUIColorButton : public CUIButton {
public:
    CUIColorButton(int look, CUIBase *parent, uint32_t color);

    int GetType() override;

    virtual uint32_t GetColor();

protected:
    // The colour under the button's drawing.
    void Draw(CRendDevice *device) override;

private:
    uint32_t m_color;
};
