#pragma once

#include <QLabel>
#include <QStringList>

class QTimer;
struct Alert;

// The banner across the top of the operator window while an alert of the
// output stands: it names every standing alert and the entry, takes no
// click or focus (the window under it works as before) and leaves the
// window's "Alerts" button clear. When an alert ends the banner says so with
// its length ("Ended: frozen picture, 42 s") for a while, then goes once no
// alert stands.
class AlertBanner : public QLabel {
public:
    // Shows the standing alerts on `window` (a banner of its own is made
    // there once); hides them when none stands.
    static void showOn(QWidget* window);
    // Tells on `window` that `alert` ended after `seconds`.
    static void endedOn(QWidget* window, const Alert& alert, double seconds);

    // The banner of `window`, or nullptr.
    static AlertBanner* of(QWidget* window);

    // How long an end is told.
    static constexpr int EndShownMs = 10000;
    QTimer* tmrEnded;
    // The ends have been told long enough.
    void tmrEnded_Timer();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit AlertBanner(QWidget* window);
    static AlertBanner* on(QWidget* window);
    void refresh();
    void fit();

    QStringList m_ended;
};
