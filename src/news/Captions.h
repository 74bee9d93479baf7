#pragma once

#include <QObject>
#include <QString>
#include <array>

class FlashMovie;
class QTimer;
class frmPlay;

// The ready-made captions of captions.txt, entry i the i-th caption of the
// file, as the caption editor's bar picks them.
struct CaptionTables {
    static constexpr int Entries = 11;
    std::array<QString, Entries> CaptionFirstFields;
    std::array<QString, Entries> CaptionNames;
    std::array<QString, Entries> CaptionDesignations;
};
CaptionTables& captionTables();

// The caption strap: a name and a heading animated once by the caption movie
// of the output window, whose box goes to the caption layer; when the movie
// says "end" the layer fades out.
class Captions : public QObject {
    Q_OBJECT

public:
    explicit Captions(frmPlay& window);
    // The captions of `window`, made on first use; nullptr without a window.
    static Captions* of(frmPlay* window);

    void ShowCaption(const QString& name, const QString& heading);
    // Fills the caption tables from captions.txt.
    static void ReadCaptions();
    // The movie's command: "end" fades the caption out.
    void shCaptions_Event11(const QString& command);
    void tmrCaptionswf_Timer();
    // A tenth of a second after the movie starts, the box goes on air.
    void tmrCaptionOnAir_Timer();

    // The texts the movie is given: the typed text escaped inside the fixed tags.
    static QString nameText(const QString& name);
    static QString headingText(const QString& heading);

    QTimer* tmrCaptionswf;
    QTimer* tmrCaptionOnAir;

private:
    frmPlay& m_window;
    FlashMovie& movie();
};
