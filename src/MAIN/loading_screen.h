#pragma once

class IScreenHost;
struct t_bitmap;

// What the loading screen shows of the level being loaded.
struct t_loading_info {
    const char *title;
    const char *author;       // "Created by" is shown only when not empty
    int descriptionLines;
    const char *const *description;
    int alreadyFinished;      // the level's state byte in the current profile
};

// The loading screen: the loading picture under a tiled detail texture, a progress bar
// with a little train that runs along it stage by stage, and the level's title and
// description. Drawn by every SetProgress and by the device's redraw request while it
// is up; nothing is drawn while the application is paused.
class CLoadingScreen {
public:
    explicit CLoadingScreen(IScreenHost &host);

    // The picture drawn under the progress bar (null for a cleared screen); shown marks
    // the game's picture, over which the lighter detail texture is tiled.
    void SetPicture(t_bitmap *picture, int shown);
    t_bitmap *GetPicture() const { return m_picture; }
    // Null clears the level information.
    void SetLevelInfo(const t_loading_info *info);

    // A load of that many stages; picks the engine's and the wagons' pictures at random.
    void InitLoadingScreen(int stages);
    // The next stage runs from value start towards total; the text is not shown.
    void BeginProgress(const char *text, int total, int start);
    // Moves the train and draws the screen at once.
    void SetProgress(int value);
    // Ends the stage; the screen is no longer up.
    void EndProgress();
    bool IsUp() const { return m_up; }
    void DrawLoadingScreen();

    // The train's front x: 335 + 353 / stages x (stage + value / total); a total of 0
    // counts as no progress in the stage.
    float TrainFront() const;

private:
    void DrawProgressTrain();
    void DrawLevelInfo();

    IScreenHost &m_host;
    t_bitmap *m_picture = nullptr;
    int m_pictureShown = 0;
    const t_loading_info *m_info = nullptr;
    int m_stages = 1;
    int m_stage = 0;
    int m_total = 0;
    int m_value = 0;
    int m_engineChoice = 0;
    int m_wagonChoice = 0;
    bool m_up = false;
};

// One of the three progress pictures: floor(rand() x 3 / 32768), so that the largest
// rand() still gives 2.
int ProgressPictureChoice();
