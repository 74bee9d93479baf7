#pragma once

#include <QVariant>
#include <QWidget>

class QLabel;

// The splash: a portrait picture with the disclaimer beside it. Shown as a
// "please wait" notice around slow steps (show, let events run once, do the
// step, unload), and as an information panel that a click closes once
// `CanStop` is 1.
class frmLoading : public QWidget {
    Q_OBJECT
public:
    // The one splash object, loaded through Forms on first use and kept
    // there for the run (unloading it only closes its window).
    static frmLoading* instance();

    static void Show();
    // Closes the window; the object and CanStop stay.
    static void Unload();

    // 1 lets a click close the splash; nothing sets it back.
    qint16 CanStop = 0;

    QLabel* Label1;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    frmLoading();
    QImage m_picture;
};

// Hooks the output window calls when live input and picture-in-picture
// start; they return an empty value and do nothing.
QVariant EmptyVariantForTV();
QVariant EmptyVariantForPIP();
