#pragma once

#include "render/FlashMovieInfo.h"
#include "render/FlashTemplates.h"

#include <QElapsedTimer>
#include <QList>
#include <QWidget>

class QTimer;

// Stand-in for the Shockwave Flash control, which cannot play on Linux. It
// keeps what callers set (movie, frame, playing state, variables), reads the
// movie's size, frame rate and frame count from its header, runs a frame
// clock at that rate and draws the movie's text variables in a box of the
// movie's size, so bars, clocks, scores and captions show their words on air.
// Frames are numbered from 1. Each pass of a movie of more than one frame
// ends with the command "end" on its last frame, as the program's movies do.
// Nothing is drawn per frame, so the clock wakes only where something
// happens (the last frame of a pass, and the step after it); the frame
// number in between is read from the time. A movie whose "end" nobody
// listens to runs no clock at all: its passes go on by the time alone.
class FlashMovie : public QWidget {
    Q_OBJECT

public:
    explicit FlashMovie(QWidget* parent = nullptr);

    // The movie file (a local path). Loading it rewinds to frame 1 and keeps
    // the playing state, so a playing control starts the new movie at once.
    QString Movie() const { return m_movie; }
    void setMovie(const QString& path);
    void LoadMovie(int layer, const QString& path); // only layer 0 exists here
    void loadTemplate(FlashTemplate which);

    bool EmbedMovie() const { return m_embedMovie; }
    void setEmbedMovie(bool embed) { m_embedMovie = embed; }
    // "Transparent" leaves the background unpainted; "Window" and "Opaque" fill it.
    QString WMode() const { return m_wmode; }
    void setWMode(const QString& mode);
    // The program's colour value 0x00BBGGRR; -1 returns to the movie's own colour.
    int BackgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(int bgr);
    QColor BGColor() const; // the colour drawn
    bool Loop() const { return m_loop; }
    void setLoop(bool loop);

    bool Playing() const;
    void setPlaying(bool playing);
    void Play() { setPlaying(true); }
    void Stop(); // stops and rewinds to frame 1
    void StopPlay() { setPlaying(false); } // stops at the current frame
    void Rewind() { GotoFrame(1); }
    void GotoFrame(int frame); // a frame outside the movie is ignored
    int FrameNum() const { return shownFrame(); }
    void setFrameNum(int frame) { GotoFrame(frame); }
    int CurrentFrame() const { return shownFrame(); }
    int TotalFrames() const { return m_info.frameCount; }
    double FrameRate() const { return m_info.frameRate; }
    double PassSeconds() const { return m_info.passSeconds(); }

    // The movie's own size from its header; 0 for a movie that cannot be read.
    double MovieWidth() const { return m_info.width; }
    double MovieHeight() const { return m_info.height; }
    // Properties 8 (width) and 9 (height) of the root "/"; anything else is 0.
    double TGetPropertyNum(const QString& target, int property) const;

    void SetVariable(const QString& name, const QString& value);
    QString GetVariable(const QString& name) const;

    // The movie as it is drawn now, the control's size; transparent where the
    // window mode leaves the background unpainted.
    QImage renderImage() const;

    // One tick of the frame clock: the next frame, "end" on the last one.
    void advanceFrame();

signals:
    void FSCommand(const QString& command, const QString& args);

protected:
    void paintEvent(QPaintEvent* event) override;
    void connectNotify(const QMetaMethod& signal) override;

private:
    QString m_movie;
    FlashMovieInfo m_info;
    const FlashTemplateInfo* m_template = nullptr;
    bool m_embedMovie = false;
    QString m_wmode = QStringLiteral("Window");
    int m_backgroundColor = -1;
    bool m_loop = true;
    bool m_playing = true;
    int m_frame = 1;
    QList<std::pair<QString, QString>> m_variables; // in the order first set
    QTimer* m_clock; // due at the next frame where something happens
    QElapsedTimer m_sinceFrame; // since m_frame was last moved, while the movie runs
    bool m_byTime = false; // playing a movie of frames nobody hears: no clock, the time alone

    void load(const QString& name, const FlashMovieInfo& info, const FlashTemplateInfo* templateInfo);
    // Whether anyone listens to the movie's commands.
    bool heard() const;
    void updateClock();
    int frameIntervalMs() const;
    // Frames from m_frame to the next one where something happens.
    int framesToEvent() const;
    // The frame on show: m_frame plus the frames the clock has passed without a word.
    int shownFrame() const;
    // Takes the frames passed into m_frame.
    void settle();
    void clockReached();
    void step();
    bool transparent() const;
    void draw(QPainter& painter) const;
    QStringList rows() const;
};
