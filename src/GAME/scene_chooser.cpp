#include "GAME/scene_chooser.h"

#include "MAIN/application.h"

#include "COMMON/file_utils.h"
#include "UI/ui_get_file_name.h"
#include "platform/win/files.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <strings.h>

namespace {

constexpr float kChooserX = 312.0f;
constexpr float kChooserY = 234.0f;
constexpr float kChooserWidth = 400.0f;
constexpr float kChooserHeight = 300.0f;

// A name of at most 126 characters and its terminator.
constexpr size_t kSceneNameBufferSize = platform::kMaxSceneNameLength + 1;
static_assert(kSceneNameBufferSize == 127, "the choosers' result buffers");

char s_loadName[kSceneNameBufferSize];
char s_saveName[kSceneNameBufferSize];
bool s_chooserDone = false;

void ChooserCallback(t_event_notify *notify)
{
    if (notify->code == NOTIFY_CANCEL || notify->code == NOTIFY_ACCEPT)
        s_chooserDone = true;
}

void FreeNames(TGList<char *> &names)
{
    names.to_head();
    for (int i = names.num(); i > 0; --i) {
        std::free(names.copy_item());
        names.succ();
    }
    names.delete_all();
}

bool IsDotEntry(const char *name)
{
    return strcasecmp(name, ".") == 0 || strcasecmp(name, "..") == 0;
}

// The name edit holds the longest scene name and no more: a longer folder name would
// reach the edit cut short and name another folder, one its first bytes may name.
bool FitsTheNameEdit(const char *name)
{
    return std::strlen(name) <= static_cast<size_t>(CLineEdit::MAX_LENGTH);
}

// The sub-folders of the user scenes in name order, without "." and "..", and without
// the names a click could not take whole.
void ListUserScenes(TGList<char *> &scenes)
{
    TGList<char *> listed;
    ASSERT(ListSubdirectories(kUserScenesFolder, "*", 0, listed));
    listed.to_head();
    for (int i = listed.num(); i > 0; --i) {
        char *name = listed.copy_item();
        listed.succ();
        if (IsDotEntry(name) || !FitsTheNameEdit(name))
            std::free(name);
        else
            scenes.add_tail(name);
    }
}

// The chooser's dialog leaves the chooser slot however the wait ends, the unwinding of
// a main-loop restart included.
struct t_chooser_slot {
    CUIBase *dialog;
    ~t_chooser_slot()
    {
        if (g_App->Modules().GetChooser() == dialog)
            g_App->Modules().SetChooser(nullptr);
    }
};

const char *RunChooser(char (&result)[kSceneNameBufferSize])
{
    CModuleHost &modules = g_App->Modules();
    if (!modules.CanShowModal())
        return nullptr;
    ASSERT(!modules.GetChooser());
    auto dialog = std::make_unique<CUIGetFileName>(g_App->GetDevice(), ChooserCallback);
    {
        TGList<char *> scenes;
        ListUserScenes(scenes);
        dialog->SetNames(scenes);
        FreeNames(scenes);
    }
    dialog->SetRect(kChooserX, kChooserY, kChooserWidth, kChooserHeight);
    dialog->SetActive(1);
    ASSERT(modules.SetChooser(dialog.get()));
    t_chooser_slot slot{dialog.get()};

    s_chooserDone = false;
    if (!g_App->Loop().RunNestedLoop([] { return s_chooserDone; }) || dialog->IsCancelled())
        return nullptr;
    const char *name = dialog->GetName();
    if (!AcceptSceneName(name))
        return nullptr;
    std::strcpy(result, name);
    return result;
}

}  // namespace

bool AcceptSceneName(const char *name)
{
    if (platform::IsSafeSceneName(name))
        return true;
    g_App->Modules().ShowMessage(1, "%s : %s", "Invalid scene name", name);
    return false;
}

const char *ChooseUserScene()
{
    return RunChooser(s_loadName);
}

const char *ChooseUserSceneSave()
{
    return RunChooser(s_saveName);
}
