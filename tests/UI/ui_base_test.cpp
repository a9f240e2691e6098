/*
 * Exercises the CUIBase widget tree through UIFixture, which records codes passed to the root
 * callback and the editor command, status messages and the cursor. Most tests build t_pair, a
 * full-screen root with a recording callback and one active child with id 7. The tests cover:
 * pointer entering and leaving; how far notifications climb and where they stop; inactive widgets;
 * moving with descendants; depth-first search; ownership and deletion, even during an event walk;
 * ScaleColor's clamping; the LockUI counter; and handlers that re-enter the tree from nested
 * loops.
 */
#include "UI/ui_base.h"

#include "ui_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using UIBase = UIFixture;

// A root with a callback and one active child at (100, 100, 50, 50).
struct t_pair {
    // The child is created with new and handed to root by AddChild. The root owns it and frees it,
    // so t_pair never deletes it itself.
    t_pair()
    {
        root.SetRect(0, 0, 1024, 768);
        root.SetActive(1);
        child->SetRect(100, 100, 50, 50);
        child->SetId(7);
        child->SetActive(1);
        root.AddChild(child);
    }
    CUIBase root{&UIFixture::RecordCallback};
    CUIBase *child = new CUIBase(nullptr);
};

TEST_F(UIBase, StartsInactiveWithoutRectangleOrId)
{
    // A new widget has -1 for each coordinate and for its id, is inactive and has the base type.
    CUIBase widget(nullptr);
    float x, y, w, h;
    widget.GetRect(&x, &y, &w, &h);
    EXPECT_EQ(std::vector<float>({x, y, w, h}), std::vector<float>({-1, -1, -1, -1}));
    EXPECT_EQ(widget.GetId(), -1);
    EXPECT_FALSE(widget.IsActive());
    EXPECT_EQ(widget.GetType(), UI_TYPE_BASE);
}

TEST_F(UIBase, EnteringAndLeavingNotifyTheParentOnce)
{
    t_pair pair;
    // The help text carries format directives, which must reach the status line unchanged.
    pair.child->SetText("Help %s %n");

    // Entering the child sends NOTIFY_ENTER then NOTIFY_ENTER_AGAIN with id 7 and shows its text
    // once. Moving within it adds nothing, leaving sends one NOTIFY_LEAVE, and moving outside
    // again adds nothing more.
    MovePointer(&pair.root, 120, 120);
    EXPECT_EQ(s_callbackCodes, std::vector<int>({NOTIFY_ENTER, NOTIFY_ENTER_AGAIN}));
    EXPECT_EQ(s_lastNotify.id, 7);
    EXPECT_EQ(services.statusMessages, std::vector<std::string>({"Help %s %n"}));

    MovePointer(&pair.root, 130, 140);
    EXPECT_EQ(s_callbackCodes.size(), 2u);
    EXPECT_EQ(services.statusMessages.size(), 1u);

    MovePointer(&pair.root, 10, 10);
    EXPECT_EQ(s_callbackCodes, std::vector<int>({NOTIFY_ENTER, NOTIFY_ENTER_AGAIN, NOTIFY_LEAVE}));
    MovePointer(&pair.root, 20, 10);
    EXPECT_EQ(s_callbackCodes.size(), 3u);
}

TEST_F(UIBase, AnEdgeIsInsideButDoesNotEnter)
{
    t_pair pair;
    // The four edges x = 100, x = 150, y = 100 and y = 150 of the child's (100, 100, 50, 50) count
    // as inside for IsInside, yet moving the pointer there sends no enter.
    const int edges[][2] = {{100, 120}, {150, 120}, {120, 100}, {120, 150}};
    for (const auto &edge : edges) {
        MovePointer(&pair.root, edge[0], edge[1]);
        EXPECT_TRUE(s_callbackCodes.empty()) << edge[0] << "," << edge[1];
        EXPECT_TRUE(pair.child->IsInside(edge[0], edge[1]));
    }
    EXPECT_FALSE(pair.child->IsInside(99.5f, 120));
}

TEST_F(UIBase, NotificationsClimbToTheRootsCallbackOrToEditorCommand)
{
    t_pair pair;
    // The leaf's own callback is ignored: its notification climbs past the child to the root's
    // callback.
    CUIBase *leaf = new CUIBase(&UIFixture::RecordCallback);  // a child's callback is not used
    leaf->SetActive(1);
    pair.child->AddChild(leaf);

    // The code, the id and a data pointer, which must arrive unchanged at the root's callback.
    t_event_notify click = {NOTIFY_CLICK, 3, &pair};
    EXPECT_EQ(leaf->OnEvent(UI_EVENT_NOTIFY, &click), 0);
    EXPECT_EQ(s_callbackCodes, std::vector<int>({NOTIFY_CLICK}));
    EXPECT_EQ(s_lastNotify.data, &pair);
    EXPECT_TRUE(s_editorCodes.empty());

    // With no root callback the notification goes to the editor command instead.
    pair.root.SetCallback(nullptr);
    leaf->OnEvent(UI_EVENT_NOTIFY, &click);
    EXPECT_EQ(s_editorCodes, std::vector<int>({NOTIFY_CLICK}));
    EXPECT_EQ(s_callbackCodes.size(), 1u);

    // Without a hook the notification goes nowhere.
    SetEditorCommand(nullptr);
    leaf->OnEvent(UI_EVENT_NOTIFY, &click);
    EXPECT_EQ(s_editorCodes.size(), 1u);
}

TEST_F(UIBase, AnInactiveWidgetSwallowsEverything)
{
    t_pair pair;
    // An inactive root blocks everything: a pointer move over the child, a notification from the
    // child and one sent to the root itself all reach neither hook.
    pair.root.SetActive(0);
    MovePointer(&pair.root, 120, 120);
    t_event_notify click = {NOTIFY_CLICK, 7, nullptr};
    pair.child->OnEvent(UI_EVENT_NOTIFY, &click);
    EXPECT_TRUE(s_callbackCodes.empty());
    EXPECT_TRUE(s_editorCodes.empty());
    EXPECT_EQ(pair.root.OnEvent(UI_EVENT_NOTIFY, &click), 0);
    EXPECT_TRUE(s_callbackCodes.empty());

    g_AppCursorPos = {120.0f, 120.0f};
    EXPECT_FALSE(pair.root.IsPointerOverTree());
}

TEST_F(UIBase, MovingAParentMovesItsDescendants)
{
    t_pair pair;
    CUIBase *grandchild = new CUIBase(nullptr);
    grandchild->SetRect(110, 120, 5, 5);
    pair.child->AddChild(grandchild);

    // Moving root from (0, 0) to (30, 40) shifts the child from (100, 100) to (130, 140) and the
    // grandchild from (110, 120) to (140, 160).
    pair.root.SetPosition(30, 40);
    float x, y, w, h;
    pair.child->GetRect(&x, &y, &w, &h);
    EXPECT_EQ(std::vector<float>({x, y, w, h}), std::vector<float>({130, 140, 50, 50}));
    grandchild->GetPosition(&x, &y);
    EXPECT_EQ(std::vector<float>({x, y}), std::vector<float>({140, 160}));

    // A negative position becomes 0, and the children follow the clamped move.
    pair.root.SetRect(-10, 5, 100, 100);
    pair.child->GetPosition(&x, &y);
    EXPECT_EQ(std::vector<float>({x, y}), std::vector<float>({100, 105}));
}

TEST_F(UIBase, PointerInsideFollowsTheCursorAndTheTree)
{
    t_pair pair;
    g_AppCursorPos = {150.0f, 150.0f};
    // Cursor (150, 150) is on the child's corner, which counts as inside, but outside the root's
    // new 10 by 10 rectangle.
    pair.root.SetRect(0, 0, 10, 10);  // the child moves to (100, 100) + (0, 0) - (0, 0)
    EXPECT_FALSE(pair.root.IsPointerInside());
    EXPECT_TRUE(pair.child->IsPointerInside());
    EXPECT_TRUE(pair.root.IsPointerOverTree());
    pair.child->SetActive(0);
    // Over the tree holds only while the active child under the cursor stays active.
    EXPECT_FALSE(pair.root.IsPointerOverTree());
}

TEST_F(UIBase, FindChildIsDepthFirst)
{
    CUIBase root(nullptr);
    CUIBase *first = new CUIBase(nullptr);
    CUIBase *nested = new CUIBase(nullptr);
    CUIBase *second = new CUIBase(nullptr);
    first->SetId(1);
    nested->SetId(5);
    second->SetId(5);
    root.AddChild(first);
    first->AddChild(nested);
    // Both nested and second have id 5; the search goes through first's subtree before reaching
    // second.
    root.AddChild(second);

    EXPECT_EQ(root.FindChild(5), nested);
    EXPECT_EQ(root.FindChild(1), first);
    EXPECT_EQ(root.FindChild(9), nullptr);
    EXPECT_EQ(nested->GetParent(), first);
}

TEST_F(UIBase, AddingTwiceOrRemovingAStrangerIsAnAssertion)
{
    // Giving a widget that already has a parent to a second parent ends the process with code 255.
    EXPECT_EXIT(
        {
            CUIBase root(nullptr);
            CUIBase other(nullptr);
            CUIBase *child = new CUIBase(nullptr);
            root.AddChild(child);
            other.AddChild(child);
        },
        ::testing::ExitedWithCode(255), "");
    // Removing a widget that is not a child also ends with code 255.
    EXPECT_EXIT(
        {
            CUIBase root(nullptr);
            CUIBase stranger(nullptr);
            root.RemoveChild(&stranger);
        },
        ::testing::ExitedWithCode(255), "");
}

TEST_F(UIBase, SetParentMovesTheChild)
{
    CUIBase first(nullptr);
    CUIBase second(nullptr);
    CUIBase *child = new CUIBase(nullptr);
    child->SetParent(&first);
    // Setting the same parent twice leaves the child listed once.
    child->SetParent(&first);
    EXPECT_EQ(child->GetParent(), &first);
    child->SetParent(&second);
    EXPECT_EQ(child->GetParent(), &second);
    // FindChild(-1) matches the first child with the default id, so it shows whether any child is
    // listed.
    EXPECT_EQ(first.FindChild(-1), nullptr);
    EXPECT_EQ(second.FindChild(-1), child);
}

// Leaks and use after free show under ASan and LeakSanitizer.
TEST_F(UIBase, AWidgetOwnsItsChildren)
{
    CUIBase *root = new CUIBase(nullptr);
    CUIBase *middle = new CUIBase(nullptr);
    CUIBase *first = new CUIBase(nullptr);
    CUIBase *second = new CUIBase(nullptr);
    root->AddChild(middle);
    middle->AddChild(first);
    middle->AddChild(second);

    // Deleting a child takes it out of its parent's list, so middle still lists second and no
    // freed pointer is left behind.
    delete first;  // a child first, then its parent
    EXPECT_EQ(middle->FindChild(-1), second);

    // Deleting root frees middle and second too, and clears the current widget because second was
    // among them.
    CUIBase::SetCurrent(second);
    delete root;
    EXPECT_EQ(CUIBase::GetCurrent(), nullptr);
}

TEST_F(UIBase, DeleteChildrenEmptiesTheList)
{
    CUIBase root(nullptr);
    root.SetActive(1);
    for (int i = 0; i < 3; ++i) {
        CUIBase *child = new CUIBase(nullptr);
        child->AddChild(new CUIBase(nullptr));
        root.AddChild(child);
    }
    // The children and their own children are freed; the list is then empty and takes new children
    // again.
    root.DeleteChildren();
    EXPECT_EQ(root.FindChild(-1), nullptr);
    MovePointer(&root, 5, 5);  // no child left to reach

    CUIBase *again = new CUIBase(nullptr);
    root.AddChild(again);
    EXPECT_EQ(root.FindChild(-1), again);
}

// Closes itself on any button event, as a toolbar's button may.
class CSelfDeleting : public CUIBase {
public:
    // Counts every event it gets and deletes itself on a button event, returning straight away
    // without touching its members.
    explicit CSelfDeleting(int *events) : CUIBase(nullptr), m_events(events) { SetActive(1); }
    int OnEvent(int kind, void *record) override
    {
        ++*m_events;
        if (kind == UI_EVENT_BUTTON) {
            delete this;
            return 0;
        }
        return CUIBase::OnEvent(kind, record);
    }

private:
    int *m_events;
};

TEST_F(UIBase, AChildMayDeleteItselfWhileTheEventPassesDown)
{
    CUIBase root(nullptr);
    root.SetActive(1);
    int events = 0;
    for (int i = 0; i < 3; ++i)
        root.AddChild(new CSelfDeleting(&events));
    t_ui_button_event press = {1, UI_BUTTON_LEFT, 5, 5};
    // All three children get the press even though each one deletes itself while the walk is under
    // way.
    root.OnEvent(UI_EVENT_BUTTON, &press);
    EXPECT_EQ(events, 3);
    EXPECT_EQ(root.FindChild(-1), nullptr);
}

TEST_F(UIBase, ScaleColorClampsEachChannel)
{
    const struct {
        uint32_t color;
        float factor;
        uint32_t expected;
    } cases[] = {
        {0x80C040, 1.5f, 0xC0FF60},
        {0xFF80C040, 1.0f, 0x80C040},  // the top byte is dropped
        {0x808080, 2.0f, 0xFFFFFF},    // exactly 256 clamps
        {0x123456, 0.0f, 0x000000},
        {0x102030, 0.5f, 0x081018},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CUIBase::ScaleColor(c.color, c.factor), c.expected) << std::hex << c.color;
}

TEST_F(UIBase, LockUIRaisesAndLowersTheApplicationsCounter)
{
    CUIBase widget(nullptr);
    // The asserted values fit a counter returned after each change. Two raises give 2, the
    // services lower gives 1, the widget's lower gives 0, and the services raise gives 1 again.
    widget.LockUI(1);
    widget.LockUI(1);
    EXPECT_EQ(services.LockUI(0), 1);
    widget.LockUI(0);
    EXPECT_EQ(services.LockUI(1), 1);
}

TEST_F(UIBase, HelpTextIsACopy)
{
    t_pair pair;
    char text[] = "first";
    // The text is copied, so changing the array afterwards does not change the message, which
    // stays "first".
    pair.child->SetText(text);
    text[0] = 'F';
    MovePointer(&pair.root, 120, 120);
    // After SetText(nullptr), entering again shows no message at all.
    pair.child->SetText(nullptr);
    MovePointer(&pair.root, 10, 10);
    MovePointer(&pair.root, 120, 120);
    EXPECT_EQ(services.statusMessages, std::vector<std::string>({"first"}));
}

}  // namespace

namespace {

// A widget that reports a click to its parent for every button event it gets.
class CClicker : public CUIBase {
public:
    CClicker() : CUIBase(nullptr) {}
    int OnEvent(int kind, void *record) override
    {
        // Only while active does it notify its parent before passing the event on.
        if (kind == UI_EVENT_BUTTON && IsActive())
            NotifyParent(NOTIFY_CLICK);
        return CUIBase::OnEvent(kind, record);
    }
};

CUIBase *s_loopRoot = nullptr;
int s_loopDepth = 0;
int s_deepest = 0;

// A handler that starts a nested main loop, as a chooser or a question does: the loop
// draws the widgets and hands them its input again, from inside the walk that is
// delivering this click, several loops deep.
void NestedLoopCallback(t_event_notify *)
{
    // Records how deep the nested loops went and stops at depth 4, so the recursion ends.
    s_deepest = std::max(s_deepest, s_loopDepth);
    if (s_loopDepth >= 4)
        return;
    ++s_loopDepth;
    s_loopRoot->Render(nullptr, 1, 0);
    // A press over the clicker at (100, 100) makes it notify root again, which calls this handler
    // one level deeper while the outer walks are still running.
    t_ui_button_event press = {1, 1, 120, 120};
    s_loopRoot->OnEvent(UI_EVENT_BUTTON, &press);
    --s_loopDepth;
}

}  // namespace

TEST_F(UIBase, AHandlerMayRunNestedLoopsOverTheWidgetsItIsCalledFrom)
{
    CUIBase root(&NestedLoopCallback);
    root.SetRect(0, 0, 1024, 768);
    root.SetActive(1);
    for (int i = 0; i < 2; ++i) {
        // The first child is a clicker at (100, 100), the second a plain widget at (200, 100) that
        // the press misses.
        CUIBase *child = i == 0 ? static_cast<CUIBase *>(new CClicker) : new CUIBase(nullptr);
        child->SetRect(100.0f + 100.0f * i, 100, 50, 50);
        child->SetActive(1);
        root.AddChild(child);
    }
    s_loopRoot = &root;
    s_loopDepth = s_deepest = 0;
    t_ui_button_event press = {1, 1, 120, 120};
    root.OnEvent(UI_EVENT_BUTTON, &press);
    // Four nested loops were started from inside the first click without the tree being damaged.
    EXPECT_EQ(s_deepest, 4);
    s_loopRoot = nullptr;
}
