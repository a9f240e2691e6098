#pragma once

#include "UI/ui_control.h"

// A number between a minimum and a maximum, shown in the middle of the box ("No" for
// -1). A left press in the lower left quarter steps it down, in the lower right quarter
// up; held for 0.2 s it steps once per drawn frame, and a held press dragged sideways
// changes it by the pixels moved. With the minimum -1 the value 0 is skipped: -1 stands
// for "none". A left release over the box, or after the value changed, tells the parent
// 102 with the box's id.
class CUISpinBox : public CUIControl {
public:
    CUISpinBox(int look, CUIBase *parent, int caller_word, t_bitmap *texture, const char *help, int value,
               int minimum, int maximum);

    int GetType() override;
    int OnEvent(int kind, void *record) override;

    virtual void SetCallerWord(int word);
    virtual int GetValue();
    virtual void SetValue(int value);
    virtual int IsOverDecrease();
    virtual int IsOverIncrease();

    int GetCallerWord() const { return m_callerWord; }

protected:
    // The control with the value in its middle. A press held past the delay steps the
    // value once per drawn frame.
    void Draw(CRendDevice *device) override;

private:
    // The value one step from value in the direction (-1 or 1), or value itself when that
    // step would leave minimum..maximum.
    int Stepped(int value, int direction) const;
    // The value moved by delta, clamped to minimum..maximum.
    int Dragged(int value, int delta) const;
    // With the minimum -1, 0 is not a value: -1 stands for "none".
    bool SkipsZero() const { return m_minimum == -1; }
    int IsInDecrease(float x, float y);
    int IsInIncrease(float x, float y);
    void Press(int x, int y);
    void Release(int x, int y);
    void Move(int x, int y);

    int m_callerWord;
    int m_value = 0;
    int m_minimum;
    int m_maximum;
    float m_pressTime = 0.0f;
    int m_held = 0;
    int m_decreasing = 0;
    int m_increasing = 0;
    int m_dragStartX = 0;
    int m_valueAtPress = 0;  // what a release compares with to tell a change
};
