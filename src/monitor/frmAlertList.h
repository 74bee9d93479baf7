#pragma once

#include "AlertDayLog.h"

#include <QDate>
#include <QDialog>
#include <QSet>

class QLabel;
class QPushButton;
class QTableWidget;

// Today's alerts for the operator: every alert of the day file, newest
// first, with its start, end, length, kind and entry, kept up to date as
// alerts come and go. "Acknowledge" marks the chosen alerts as seen for the
// day; nothing is taken from the log. Opened from the operator window's
// "Alerts" button, which shows how many stand.
class frmAlertList : public QDialog {
    Q_OBJECT

public:
    frmAlertList();

    void Form_Load();
    // Reads the day file and its acknowledgements again, away from the UI
    // thread; the list shows them once read.
    void refresh();
    // How many reads the list has shown.
    int filled() const { return m_filled; }
    void cmdAcknowledge_Click();

    // The alerts shown, in their rows' order.
    const QList<DayAlert>& alerts() const { return m_alerts; }

    QLabel* lblDay;
    QTableWidget* FlexAlerts;
    QPushButton *cmdAcknowledge, *cmdClose;

    enum Column { Start, End, Length, Kind, Entry, Seen, Columns };

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fill(
        quint64 asked, const QDate& day, const QList<DayAlert>& alerts, const QSet<QString>& acknowledged);
    void showRows();

    QList<DayAlert> m_alerts;
    QSet<QString> m_acknowledged;
    QDate m_day = QDate::currentDate();
    quint64 m_asked = 0;
    int m_filled = 0;
};

// The operator window's "Alerts" button, its caption with the count of the
// alerts that stand ("Alerts (2)").
class frmMovieData;
namespace AlertsButton {
// On `window`, or on the operator window that is loaded.
void update(frmMovieData* window = nullptr);
}
