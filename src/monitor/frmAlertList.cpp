/*
 * Shows a day's alerts in a table and lets the operator mark them as seen. refresh() numbers each
 * read and gives it to a detached thread; the answer is queued back to the UI thread, where fill()
 * drops it if a newer read was asked for, adds standing alerts the file lacks, sorts, and redraws
 * through showRows(). Rows and m_alerts keep the same order, which is how cmdAcknowledge_Click()
 * gets from a row to its alert. The reading thread works on copies and leaves the dialog's members
 * alone.
 */
#include "frmAlertList.h"

#include "AlertAcknowledged.h"
#include "AlertDayFile.h"
#include "StandingAlerts.h"
#include "core/AppGlobals.h"
#include "playlist/frmMovieData.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <thread>

namespace {

// Where the reads' answers come back to: an object of the UI thread that is
// never deleted, so that a read that ends late still has somewhere to go.
QObject* uiReceiver()
{
    // Belongs to the thread that first calls this, so that call must come from the UI thread;
    // refresh() makes it before it starts its own thread.
    static QObject* receiver = new QObject;
    return receiver;
}

QString clock(const QDateTime& time) { return time.toLocalTime().toString(QStringLiteral("HH:mm:ss")); }

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
    // Leaves out the editable flag that a new item has by default.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return item;
}

}

frmAlertList::frmAlertList()
{
    setObjectName(QStringLiteral("frmAlertList"));
    setWindowTitle(QStringLiteral("Today's Alerts"));
    setModal(false);
    lblDay = new QLabel;
    lblDay->setObjectName(QStringLiteral("lblDay"));
    // Columns is the last value of the enum and so the number of columns, 6. The labels, and the
    // cells in showRows(), follow the enum's order.
    FlexAlerts = new QTableWidget(0, Columns);
    FlexAlerts->setObjectName(QStringLiteral("FlexAlerts"));
    FlexAlerts->setHorizontalHeaderLabels({ QStringLiteral("Start"), QStringLiteral("End"),
        QStringLiteral("Length"), QStringLiteral("Kind"), QStringLiteral("Entry"), QStringLiteral("Seen") });
    FlexAlerts->verticalHeader()->hide();
    FlexAlerts->setSelectionBehavior(QAbstractItemView::SelectRows);
    FlexAlerts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexAlerts->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Has to follow the line above, which sets the mode of all the columns at once.
    FlexAlerts->horizontalHeader()->setSectionResizeMode(Entry, QHeaderView::Stretch);
    cmdAcknowledge = new QPushButton(QStringLiteral("Acknowledge"));
    cmdAcknowledge->setObjectName(QStringLiteral("cmdAcknowledge"));
    cmdAcknowledge->setToolTip(
        QStringLiteral("Marks the chosen alerts as seen for today; the log keeps them"));
    cmdClose = new QPushButton(QStringLiteral("Close"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

    // The widgets were made without a parent; the layout makes them children of the dialog, which
    // then deletes them.
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblDay);
    layout->addWidget(FlexAlerts, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdAcknowledge);
    buttons->addWidget(cmdClose);
    layout->addLayout(buttons);
    resize(720, 360);

    connect(cmdAcknowledge, &QPushButton::clicked, this, &frmAlertList::cmdAcknowledge_Click);
    // Hides without deleting, so the dialog can be shown again; showEvent() then asks for a new
    // read.
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::hide);
}

void frmAlertList::Form_Load() { refresh(); }

void frmAlertList::showEvent(QShowEvent* event)
{
    // Returns before the files are read, so the rows of the last read show until the new ones
    // arrive.
    refresh();
    QDialog::showEvent(event);
}

void frmAlertList::refresh()
{
    // Taken once, so that both file names and the day shown agree even when midnight passes during
    // the read.
    const QDate today = QDate::currentDate();
    const QString dayFile = AlertDayFile::of(App.DataFolder, today);
    const QString acknowledged = AlertAcknowledged::fileOf(App.DataFolder, today);
    // With reads 4 and 5 under way, fill() drops the answer to 4 whether it comes before or after
    // the answer to 5.
    const quint64 asked = ++m_asked;
    // Becomes null if the dialog is deleted during the read. The thread only carries it along; it
    // is tested and used on the UI thread, where the dialog lives.
    const QPointer<frmAlertList> list(this);
    // The files are read on a thread of their own: a drive that stalls holds up
    // the list alone, and never the program's end (the thread is not waited for).
    QObject* receiver = uiReceiver();
    std::thread([receiver, list, asked, today, dayFile, acknowledged] {
        const QList<DayAlert> alerts = AlertDayLog::parse(AlertAcknowledged::read(dayFile));
        const QSet<QString> keys = AlertAcknowledged::keysOf(AlertAcknowledged::read(acknowledged));
        QMetaObject::invokeMethod(
            receiver,
            [list, asked, today, alerts, keys] {
                if (list) list->fill(asked, today, alerts, keys);
            },
            Qt::QueuedConnection);
    }).detach();
}

void frmAlertList::fill(
    quint64 asked, const QDate& day, const QList<DayAlert>& alerts, const QSet<QString>& acknowledged)
{
    if (asked != m_asked) return; // a later read is on its way
    // Yesterday's marks go when the day changes. Within a day they are kept and joined with those
    // read, because the file may have been read just before an alert was acknowledged.
    if (day != m_day) m_acknowledged.clear();
    m_day = day;
    m_alerts = alerts;
    // An alert that stands is shown though the day file does not have it
    // (yet, or since the day before, or with no data folder to say it in).
    for (const Alert& standing : StandingAlerts::instance().standing()) {
        const bool listed = std::any_of(m_alerts.cbegin(), m_alerts.cend(),
            [&](const DayAlert& a) { return a.standing() && a.kind == standing.name; });
        if (listed) continue;
        DayAlert alert;
        alert.kind = standing.name;
        alert.start = standing.since;
        alert.entry = standing.entry;
        alert.file = standing.file;
        m_alerts.prepend(alert);
    }
    // Newest first; alerts with the same start keep the order they had.
    std::stable_sort(m_alerts.begin(), m_alerts.end(),
        [](const DayAlert& a, const DayAlert& b) { return a.start > b.start; });
    // What was acknowledged since the read asked stays acknowledged.
    m_acknowledged.unite(acknowledged);
    const qsizetype standing
        = std::count_if(m_alerts.cbegin(), m_alerts.cend(), [](const DayAlert& a) { return a.standing(); });
    lblDay->setText(QStringLiteral("Alerts of %1: %2 in all, %3 standing")
                        .arg(day.toString(QStringLiteral("dd/MM/yyyy")))
                        .arg(m_alerts.size())
                        .arg(standing));
    showRows();
    ++m_filled;
    // The button counts the alerts in StandingAlerts, not the rows of this list, so its number
    // does not depend on the day file.
    AlertsButton::update();
}

void frmAlertList::showRows()
{
    // Surplus rows are deleted with their items, and setItem() below deletes the item it replaces,
    // so redrawing leaves nothing behind.
    FlexAlerts->setRowCount(int(m_alerts.size()));
    for (int row = 0; row < m_alerts.size(); ++row) {
        const DayAlert& alert = m_alerts[row];
        // Red is for alerts that stand and are not yet seen, the greyed colour for seen ones,
        // standing or over; an alert that ended unseen keeps the normal colour.
        const bool seen = m_acknowledged.contains(alert.key());
        const QString end = alert.standing()
            ? QStringLiteral("standing")
            : clock(alert.end) + (alert.reason.isEmpty() ? QString() : " (" + alert.reason + ')');
        const QString cells[Columns] = { clock(alert.start), end,
            alert.standing() ? QString() : AlertDayLog::lengthWords(alert.seconds),
            AlertDayLog::kindWords(alert.kind), alert.entry, seen ? QStringLiteral("yes") : QString() };
        for (int column = 0; column < Columns; ++column) {
            QTableWidgetItem* item = cell(cells[column]);
            if (alert.standing() && !seen)
                item->setForeground(QColor(192, 0, 0));
            else if (seen)
                item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            FlexAlerts->setItem(row, column, item);
        }
    }
}

void frmAlertList::cmdAcknowledge_Click()
{
    QList<int> rows;
    for (const QModelIndex& index : FlexAlerts->selectionModel()->selectedRows())
        rows << index.row();
    // Without a selected row the current cell's row is taken; currentRow() is -1 when there is
    // none, and then nothing is marked.
    if (rows.isEmpty() && FlexAlerts->currentRow() >= 0) rows << FlexAlerts->currentRow();
    // The day shown, not today: a list still open after midnight marks its alerts in the file of
    // their own day.
    const QString file = AlertAcknowledged::fileOf(App.DataFolder, m_day);
    for (int row : std::as_const(rows)) {
        if (row >= m_alerts.size()) continue;
        const QString key = m_alerts[row].key();
        // Skips alerts already marked, so their key is not added a second time.
        if (m_acknowledged.contains(key)) continue;
        AlertAcknowledged::add(file, key);
        // Lets showRows() show the mark at once, without reading the file again.
        m_acknowledged.insert(key);
    }
    showRows();
}

void AlertsButton::update(frmMovieData* window)
{
    // Without a loaded operator window, or before it has its button, there is nothing to caption
    // and the call does nothing.
    if (!window) window = frmMovieData::loaded();
    if (!window || !window->cmdAlerts) return;
    const qsizetype standing = StandingAlerts::instance().standing().size();
    window->cmdAlerts->setText(
        standing ? QStringLiteral("Alerts (%1)").arg(standing) : QStringLiteral("Alerts"));
}
