#pragma once

#include "COMMON/root_object.h"

class CRendDevice;
struct t_bitmap;

// The campaign's start screen: the menu picture over the whole screen with the
// captions of its three fixed buttons. The buttons themselves are the campaign's.
class CMainMenu : public CRootObject {
public:
    // Loads the menu picture (the device must not be null, and the picture must load:
    // assertions).
    explicit CMainMenu(CRendDevice *device);
    ~CMainMenu() override;  // gives the picture back
    CMainMenu(const CMainMenu &) = delete;
    CMainMenu &operator=(const CMainMenu &) = delete;

    // The picture stretched over the virtual 1024 x 768 screen, then "Credits",
    // "Play user level" and "Exit". 1.
    virtual int Render(CRendDevice *device);

private:
    CRendDevice *m_device;
    t_bitmap *m_picture;
};

// The one start screen, made on first use (a failure is an assertion failure).
CMainMenu *GetMainMenu();
// Deletes the start screen, if any; the next GetMainMenu makes it again.
void DeleteMainMenu();
