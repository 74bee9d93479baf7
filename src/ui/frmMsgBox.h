#pragma once

#include "SharedDialog.h"

#include <QStringList>

class QFrame;
class QLabel;
class QPushButton;

// The program's message window: shows a text until OK (or Esc), above every
// other window of the program. A message that comes while one is shown waits
// its turn, so that none goes unread (a damaged settings file's at start,
// before the messages of what it left unset): OK shows the next one, and the
// last OK closes the window.
class frmMsgBox : public SharedDialog, public SingleInstance<frmMsgBox> {
    Q_OBJECT
public:
    // Shows `text`, or keeps it for its turn behind the shown one. A text
    // shown or waiting already is not kept again; past MaxWaiting the newest
    // takes the last place, so a message repeated with new figures cannot
    // pile up presses of OK.
    static void ShowMessage(const QString& text);
    static constexpr qsizetype MaxWaiting = 10;

    QFrame* Frame1;
    QLabel* lblMsg;
    QPushButton* cmdOK;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class SingleInstance<frmMsgBox>;
    frmMsgBox();
    void cmdOK_Click();
    void keep(const QString& text);

    QStringList m_waiting;
};
