#pragma once

#include <QObject>
#include <QString>
#include <array>

class FlashMovie;
class QLabel;
class QTimer;
class frmPlay;

// Breaking news: the shown lines of BreakingNews.txt one after another in a
// box over the picture, until the operator stops it. The setting BnewsSWF
// chooses the look: an own Flash movie or one of the built-in templates
// "SAMPLE1"-"SAMPLE3" (the movie takes each line in "text1" and says "end"
// when it is done; its box goes to the graphic layer), or one picture of a
// PNG/TGA sequence (played once per line on the graphic layer, the line a
// text layer above it). With none named the first built-in template serves,
// in the editions that have them; a show that finds nothing to show says so.
class BreakingNews : public QObject {
    Q_OBJECT

public:
    explicit BreakingNews(frmPlay& window);
    // The breaking news of `window`, made on first use; nullptr without a window.
    static BreakingNews* of(frmPlay* window);

    // 0 hides; anything else rereads the file and starts from line 0.
    void ShowBreakingNews(int show);
    // The movie's command: "end" brings the next line.
    void NextBreakingNewsLine(const QString& command);
    // A sequence played once has ended; true when it is breaking news's layer.
    bool sequenceEnded(int layer);
    void tmrBNswf_Timer();
    void tmrBNTextInOut_Timer();

    static constexpr int Slots = 101;
    std::array<QString, Slots> BreakingNewsLines;
    int BreakingNewsLineIndex = 0;
    QString BreakingNewsTemplateKind;
    QString BreakingNewsSequencePattern;
    quint8 BreakingNewsTextSeconds = 0;
    quint8 BreakingNewsOnAir = 0;
    quint8 BreakingNewsWanted = 0;

    FlashMovie* ShockBreakingNews = nullptr;
    FlashMovie* shockSample99;
    FlashMovie* shockSample01;
    FlashMovie* shockSample02;
    FlashMovie* shockSample03;
    QLabel* lblBreakingNews;
    QTimer* tmrBNswf;
    QTimer* tmrBNTextInOut;

private:
    void readLines();
    void chooseMovie(const QString& swf);
    void startSequence();
    void showLineText();
    void putLineText();
    void startMovie();
    void nextIndex();

    frmPlay& m_window;
};
