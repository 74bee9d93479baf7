#include "frmAlertList.h"

#include "AlertAcknowledged.h"
#include "AlertSayer.h"
#include "StandingAlerts.h"
#include "core/AppGlobals.h"
#include "playlist/frmMovieData.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QString clock(const QDateTime& time) { return time.toLocalTime().toString(QStringLiteral("HH:mm:ss")); }

QTableWidgetItem* cell(const QString& text)
{
    auto* item = new QTableWidgetItem(text);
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
    FlexAlerts = new QTableWidget(0, Columns);
    FlexAlerts->setObjectName(QStringLiteral("FlexAlerts"));
    FlexAlerts->setHorizontalHeaderLabels({ QStringLiteral("Start"), QStringLiteral("End"), QStringLiteral("Length"),
        QStringLiteral("Kind"), QStringLiteral("Entry"), QStringLiteral("Seen") });
    FlexAlerts->verticalHeader()->hide();
    FlexAlerts->setSelectionBehavior(QAbstractItemView::SelectRows);
    FlexAlerts->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FlexAlerts->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    FlexAlerts->horizontalHeader()->setSectionResizeMode(Entry, QHeaderView::Stretch);
    cmdAcknowledge = new QPushButton(QStringLiteral("Acknowledge"));
    cmdAcknowledge->setObjectName(QStringLiteral("cmdAcknowledge"));
    cmdAcknowledge->setToolTip(QStringLiteral("Marks the chosen alerts as seen for today; the log keeps them"));
    cmdClose = new QPushButton(QStringLiteral("Close"));
    cmdClose->setObjectName(QStringLiteral("cmdClose"));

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
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::hide);
}

void frmAlertList::Form_Load() { refresh(); }

void frmAlertList::showEvent(QShowEvent* event)
{
    refresh();
    QDialog::showEvent(event);
}

void frmAlertList::refresh()
{
    const QDate today = QDate::currentDate();
    m_alerts = AlertDayLog::parse(AlertAcknowledged::read(AlertSayer::dayFile(App.DataFolder, today)));
    m_acknowledged
        = AlertAcknowledged::keysOf(AlertAcknowledged::read(AlertAcknowledged::fileOf(App.DataFolder, today)));
    const qsizetype standing
        = std::count_if(m_alerts.cbegin(), m_alerts.cend(), [](const DayAlert& a) { return a.standing(); });
    lblDay->setText(QStringLiteral("Alerts of %1: %2 in all, %3 standing")
            .arg(today.toString(QStringLiteral("dd/MM/yyyy")))
            .arg(m_alerts.size())
            .arg(standing));

    FlexAlerts->setRowCount(int(m_alerts.size()));
    for (int row = 0; row < m_alerts.size(); ++row) {
        const DayAlert& alert = m_alerts[row];
        const bool seen = m_acknowledged.contains(alert.key());
        const QString end = alert.standing() ? QStringLiteral("standing")
                                             : clock(alert.end) + (alert.reason.isEmpty() ? QString() : " (" + alert.reason + ')');
        const QString cells[Columns] = { clock(alert.start), end,
            alert.standing() ? QString() : AlertDayLog::lengthWords(alert.seconds), AlertDayLog::kindWords(alert.kind),
            alert.entry, seen ? QStringLiteral("yes") : QString() };
        for (int column = 0; column < Columns; ++column) {
            QTableWidgetItem* item = cell(cells[column]);
            if (alert.standing() && !seen) item->setForeground(QColor(192, 0, 0));
            else if (seen) item->setForeground(palette().color(QPalette::Disabled, QPalette::Text));
            FlexAlerts->setItem(row, column, item);
        }
    }
    AlertsButton::update();
}

void frmAlertList::cmdAcknowledge_Click()
{
    QList<int> rows;
    for (const QModelIndex& index : FlexAlerts->selectionModel()->selectedRows())
        rows << index.row();
    if (rows.isEmpty() && FlexAlerts->currentRow() >= 0) rows << FlexAlerts->currentRow();
    const QString file = AlertAcknowledged::fileOf(App.DataFolder, QDate::currentDate());
    for (int row : std::as_const(rows)) {
        if (row >= m_alerts.size()) continue;
        const QString key = m_alerts[row].key();
        if (m_acknowledged.contains(key)) continue;
        AlertAcknowledged::add(file, key);
        m_acknowledged.insert(key);
    }
    refresh();
}

void AlertsButton::update()
{
    frmMovieData* window = frmMovieData::loaded();
    if (!window || !window->cmdAlerts) return;
    const qsizetype standing = StandingAlerts::instance().standing().size();
    window->cmdAlerts->setText(standing ? QStringLiteral("Alerts (%1)").arg(standing) : QStringLiteral("Alerts"));
}
