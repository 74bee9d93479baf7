#pragma once

#include <QLabel>
#include <QPointer>

struct Alert;

// The banner across the top of the operator window while an alert of the
// output stands: it names every standing alert and the entry, takes no
// click or focus (the window under it works as before) and goes when the
// last alert ends.
class AlertBanner : public QLabel {
public:
    // Shows the standing alerts on `window` (a banner of its own is made
    // there once); hides them when none stands.
    static void showOn(QWidget* window);

    // The banner of `window`, or nullptr.
    static AlertBanner* of(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit AlertBanner(QWidget* window);
    void refresh();
    void fit();
};
