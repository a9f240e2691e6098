#pragma once

#include "COMMON/root_object.h"
#include "COMMON/tglist.h"
#include "UI/ui_events.h"

#include <cstdint>

class CRendDevice;

// The virtual screen widgets are laid out on, and the colour that draws a texture as it is.
constexpr float kUIScreenWidth = 1024.0f;
constexpr float kUIScreenHeight = 768.0f;
// The top of the message line along the screen's bottom, where the editors explain what
// the pointer does: an opened list stays above it, or the help would hide its last row.
constexpr float kUIMessageLineY = 730.0f;
constexpr uint32_t kUIOpaqueWhite = 0xFFFFFFFF;

// Widget type identifiers, as GetType answers them.
enum {
    UI_TYPE_BASE = 0,  // also the file-name dialog
    UI_TYPE_BUTTON = 1,
    UI_TYPE_TOGGLE = 2,
    UI_TYPE_RADIO = 3,
    UI_TYPE_COMBO = 4,
    UI_TYPE_CONTROL = 5,
    UI_TYPE_SELECT_WINDOW = 6,
    UI_TYPE_WINDOW = 7,
    UI_TYPE_TOOLBAR = 8,
    UI_TYPE_COLOR_BUTTON = 9,
    UI_TYPE_SPIN_BOX = 10,
};

// A widget's base colour (0xRRGGBB) with the light (x 1.5) and dark (x 0.9) shades of
// its raised and sunken edges. Widgets start with 0x000050.
struct t_ui_shades {
    uint32_t base;
    uint32_t light;
    uint32_t dark;

    static t_ui_shades Of(uint32_t color);
};

// The root of the widget toolkit: a rectangle of the virtual screen with an id, a help
// text, an active flag, a parent and ordered children. Pointer, button and key events
// go down to the children; notifications climb to the root, which hands them to its
// callback or, without one, to EditorCommand.
//
// A widget owns its children: deleting it deletes them, and deleting a child unlinks it
// from its parent first. A widget starts inactive with the rectangle (-1, -1, -1, -1)
// and the id -1.
class CUIBase : public CRootObject {
public:
    explicit CUIBase(t_ui_callback callback);
    ~CUIBase() override;
    CUIBase(const CUIBase &) = delete;
    CUIBase &operator=(const CUIBase &) = delete;

    virtual int GetType();
    // Frees the help text.
    virtual void FreeText();
    // Deletes every child; the list is empty afterwards.
    virtual void DeleteChildren();

    // A negative x or y becomes 0. Children move by the change of position; pointer
    // inside follows the application's cursor.
    virtual void SetRect(float x, float y, float width, float height);
    virtual void GetRect(float *x, float *y, float *width, float *height);
    virtual void SetPosition(float x, float y);
    virtual void GetPosition(float *x, float *y);
    virtual void SetSize(float width, float height);
    virtual void GetSize(float *width, float *height);
    virtual void SetFlags(int flags);
    virtual int GetFlags();

    // An active widget draws itself (Draw) unless children_only is set, then, when
    // with_children is set, its children.
    virtual void Render(CRendDevice *device, int with_children, int children_only);

    virtual int GetId();
    virtual void SetId(int id);

    // kind is UI_EVENT_*, record the kind's record. An inactive widget takes nothing.
    // Returns what the root's handling returns: 0 for the base.
    virtual int OnEvent(int kind, void *record);
    // 1 when this widget, as the current one, closes something on the key (down 1 for a
    // press, 0 for a release): such a key is the widget's alone, and the application's
    // hotkeys leave it. The base answers 0.
    virtual int ClosesOnKey(int down, int scan);

    // Inclusive test against the rectangle.
    virtual int IsInside(float x, float y);
    // IsInside for the application's cursor.
    virtual int IsPointerInside();
    // 0 when inactive; 1 when the cursor is over this widget or any descendant.
    virtual int IsPointerOverTree();

    // Raises (1) or lowers (0) the application's UI lock.
    virtual void LockUI(int raise);

    // Replaces the help text with a copy; null clears it.
    virtual void SetText(const char *text);
    virtual void SetCallback(t_ui_callback callback);
    virtual t_ui_callback GetCallback();

    // The child must not be in a list yet (assertion). Appends it; 1.
    virtual int AddChild(CUIBase *child);
    // The child must be one of this widget's (assertion). Unlinks it; 1.
    virtual int RemoveChild(CUIBase *child);
    // Depth-first over the children in order; null when none has the id.
    virtual CUIBase *FindChild(int id);
    virtual CUIBase *GetParent();
    // Moves the widget from its old parent (if any) to the new one (null: none).
    virtual void SetParent(CUIBase *parent);

    virtual void SetActive(int active);
    int IsActive() const { return m_active; }

    // The module's current widget; none after it is deleted.
    static void SetCurrent(CUIBase *widget);
    static CUIBase *GetCurrent();

    // Scales the red, green and blue bytes of 0xRRGGBB, each clamped to 0..255; the top
    // byte becomes 0.
    static uint32_t ScaleColor(uint32_t color, float factor);

    // Calls fn(child) for every child in order. The walk survives fn deleting the child
    // it was given.
    template <typename F>
    void ForEachChild(F fn);

protected:
    // The widget's own picture, under its children; the base has none.
    virtual void Draw(CRendDevice *device);
    // A malloc'd copy (free with free()); null for null. A failed copy asserts.
    static char *CopyText(const char *text);
    // Sends {code, id, null} to the parent, if any.
    void NotifyParent(int code);
    void UpdatePointerInside();

    float m_x = -1.0f;
    float m_y = -1.0f;
    float m_width = -1.0f;
    float m_height = -1.0f;
    int m_flags = 0;
    int m_pointerInside = 0;
    int m_active = 0;
    int m_id = -1;
    CUIBase *m_parent = nullptr;
    TGList<CUIBase *>::t_node *m_parentLink = nullptr;
    char *m_helpText = nullptr;
    TGList<CUIBase *> m_children;
    t_ui_callback m_callback;
};

template <typename F>
void CUIBase::ForEachChild(F fn)
{
    // A child's handler may start a nested main loop that walks these lists again.
    TGList<CUIBase *>::Walk walk(m_children);
    CUIBase *child;
    while (walk.Next(&child))
        fn(child);
}
