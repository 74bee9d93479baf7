#pragma once

#include <QString>

class Cadmer;
class FlashMovie;
class QLabel;
class QTimer;
class QWidget;

// The name of what is on air, written in capitals over a looping picture
// background on the now/next layers, and the watching bar (a Flash bar
// movie) on its own layer. Every now/next text shares one style.
class NowPlayingName {
public:
    NowPlayingName(Cadmer& player, QWidget& window, FlashMovie& bar, QWidget& barBox);

    void ShowMovieNameContinuous();
    // Leaves both layers to the back-in countdown while it shows.
    void HideMovieNameContinuous();
    void ShowWatchingBar();
    void HideWatchingBar();
    void tmrYoureDecklink_Timer();
    void shockYouAreBar_FSCommand(const QString& command, const QString& args);
    // The end of the background's one pass; false when the layer is not the background's.
    bool sequenceEnded(int layer);

    // Writes one line on the text layer in the now/next style.
    void writeText(const QString& text, int x, int y);
    // Restarts the background sequence of a skin file when it exists, in a mode.
    void startBackground(const QString& skin, const QString& mode, int loop);
    // The skin's folder up to its last "\", "*." and its last three characters.
    static QString skinPattern(const QString& skin);

    QString NowNextMode; // "NOWONLY" or "NOWNEXT"
    QString NowNextSkinPattern;
    QWidget* PicMovieName; // its size is the name's, for the positioning screen
    QLabel* Label1; // the now-playing name
    QTimer* tmrYoureDecklink;
    QTimer* tmrNowNextInout; // the now/next bar's in/out cycle on the text layer

private:
    void clearBackground();

    Cadmer& m_player;
    FlashMovie& shockYouAreBar;
    QWidget& picYoureDecklink;
};
