#pragma once

#include <QDialog>
#include <QPointer>

class QAbstractButton;

// What the shared dialogs have in common: modeless, one instance each,
// destroyed when closed, no close box, a fixed size given in twips and
// centred on the screen when created; Esc presses the cancel button.
class SharedDialog : public QDialog {
    Q_OBJECT
public:
    // Shows the dialog again and brings it to the front.
    void bringToFront();
    // False from the moment it closes (it is deleted a little later).
    bool isOpen() const { return !m_closed; }

protected:
    enum class Placement { Normal, TopMost, TopMostNoTaskbar };
    SharedDialog(int widthTwips, int heightTwips, Placement placement);

    void setCancelButton(QAbstractButton* button) { m_cancel = button; }
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

private:
    QAbstractButton* m_cancel = nullptr;
    bool m_closed = false;
};

// The one open instance of a shared dialog class, created on demand; a
// dialog that has closed counts as gone.
template <typename Dialog> class SingleInstance {
public:
    static Dialog* existing() { return s_open && s_open->isOpen() ? s_open.data() : nullptr; }
    static Dialog* instance()
    {
        if (!existing()) s_open = new Dialog;
        return s_open;
    }

private:
    static inline QPointer<Dialog> s_open;
};
