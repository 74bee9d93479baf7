// What the operator sees of the alerts, in the windows the program opens:
// the banner's word on an end, today's alerts with their acknowledgement,
// and the settings page of the control API, the alerts and the loudness with
// its test alert. Each window's picture is kept under the build folder's
// screenshots, at the size of the screen the test runs on.
#include "ProgramFixture.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "monitor/AlertAcknowledged.h"
#include "monitor/AlertBanner.h"
#include "monitor/AlertDayFile.h"
#include "monitor/StandingAlerts.h"
#include "monitor/frmAlertList.h"
#include "platform/FileWriteQueue.h"
#include "platform/ProfileFile.h"
#include "platform/Rfc3339.h"
#include "platform/SecretCode.h"
#include "platform/VbValue.h"
#include "playlist/frmMovieData.h"
#include "prefs/RoomSettingsPage.h"
#include "prefs/frmPref.h"
#include "support/ServeUntil.h"
#include "support/WebhookListener.h"
#include "support/WindowCheck.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <iostream>

namespace {

class AlertWindows : public ProgramFixture {
protected:
    ~AlertWindows() override { StandingAlerts::instance().endAll(); }

    void check(QWidget& window, const QString& picture, const QList<WindowCheck::Overlap>& overlaps = {})
    {
        QApplication::processEvents();
        WindowCheck::settle(window);
        const QString file = WindowCheck::save(window, picture);
        for (const QString& fault : WindowCheck::faults(window, overlaps))
            ADD_FAILURE() << picture.toStdString() << ": " << fault.toStdString();
        std::cout << "picture " << file.toStdString() << "\n";
    }
    // What the alerts' sayer writes, as it writes it.
    static void sayLine(const QString& line)
    {
        FileWriteQueue::append(
            AlertDayFile::of(App.DataFolder, QDate::currentDate()), Vb::toCp1252(line) + "\r\n");
    }
    // A time of today as the day file has it.
    static QString today(const char* time)
    {
        return rfc3339(QDateTime(QDate::currentDate(), QTime::fromString(QLatin1String(time), Qt::ISODate)));
    }
    static QStringList row(const QTableWidget& table, int row)
    {
        QStringList cells;
        for (int column = 0; column < table.columnCount(); ++column)
            cells << (table.item(row, column) ? table.item(row, column)->text() : QString());
        return cells;
    }
};

}

// An alert that ends is told on the banner with its length, in the words of
// the list, for ten seconds; the window's "Alerts" button stays clear of the
// banner and counts what stands.
TEST_F(AlertWindows, TheBannerTellsTheEndAndItsLength)
{
    // The alert stands before the window opens: the window shows it from its load.
    StandingAlerts::instance().start("frozen", "Weather", "w.mp4", QDateTime::currentDateTime().addSecs(-42));
    frmMovieData& op = operatorWindow();
    ASSERT_NE(AlertBanner::of(&op), nullptr);
    EXPECT_EQ(op.cmdAlerts->text(), "Alerts (1)");
    op.show();
    QApplication::processEvents();
    ASSERT_TRUE(serveUntil([&] { return AlertBanner::of(&op) && AlertBanner::of(&op)->isVisible(); }, 2000));
    AlertBanner& banner = *AlertBanner::of(&op);
    EXPECT_TRUE(banner.text().startsWith("ALERT: FROZEN since ")) << banner.text().toStdString();
    EXPECT_TRUE(serveUntil([&] { return op.cmdAlerts->text() == "Alerts (1)"; }, 2000))
        << op.cmdAlerts->text().toStdString();
    const QRect button(op.cmdAlerts->mapTo(&op, QPoint(0, 0)), op.cmdAlerts->size());
    EXPECT_FALSE(banner.geometry().intersects(button)) << "the banner covers the Alerts button";
    EXPECT_EQ(op.childAt(button.center()), op.cmdAlerts);

    StandingAlerts::instance().end("frozen");
    ASSERT_TRUE(serveUntil([&] { return banner.text().contains("Ended"); }, 2000));
    EXPECT_EQ(banner.text(), "Ended: frozen picture, 42 s");
    EXPECT_TRUE(banner.isVisible());
    EXPECT_TRUE(banner.tmrEnded->isActive());
    EXPECT_EQ(banner.tmrEnded->interval(), 10000);
    EXPECT_TRUE(serveUntil([&] { return op.cmdAlerts->text() == "Alerts"; }, 2000));
    check(op, "frmMovieData-alert-ended", { { &banner, &op } });

    // A second alert standing while the end is told: both, the standing first.
    StandingAlerts::instance().start("silence", "Choir", "choir.mp4");
    ASSERT_TRUE(serveUntil([&] { return banner.text().startsWith("ALERT: SILENCE"); }, 2000));
    EXPECT_TRUE(banner.text().endsWith("Ended: frozen picture, 42 s")) << banner.text().toStdString();
    banner.tmrEnded_Timer();
    EXPECT_TRUE(banner.text().startsWith("ALERT: SILENCE")) << banner.text().toStdString();
    EXPECT_TRUE(banner.isVisible());
    StandingAlerts::instance().end("silence");
    ASSERT_TRUE(serveUntil([&] { return banner.text().startsWith("Ended: silence"); }, 2000));
    banner.tmrEnded_Timer();
    EXPECT_FALSE(banner.isVisible());
}

// Today's alerts from the day file, newest first, kept up to date as alerts
// come and go; an acknowledgement marks the alert for the day, is kept
// beside the log for the next opening, and takes nothing from the log.
TEST_F(AlertWindows, TodaysAlertsAndTheirAcknowledgement)
{
    sayLine(today("10:02:03") + " black starts on Match (match.mp4)");
    sayLine(today("10:02:15") + " black ends after 12.3 s on Match (match.mp4)");
    sayLine(today("11:00:00") + " frozen starts id=a1 severity=critical on Weather (w.mp4)");
    sayLine(today("11:03:12") + " frozen ends after 192.0 s id=a1 on Weather (w.mp4)");
    frmMovieData& op = operatorWindow();
    op.show();
    QApplication::processEvents();
    op.cmdAlerts->click();
    auto* list = Forms::find<frmAlertList>("frmAlertList");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(list->isVisible());
    QTableWidget& table = *list->FlexAlerts;
    ASSERT_TRUE(serveUntil([&] { return list->filled() > 0; }, 5000));
    ASSERT_EQ(table.rowCount(), 2);
    EXPECT_EQ(row(table, 0),
        QStringList({ "11:00:00", "11:03:12", "3 min 12 s", "frozen picture", "Weather", "" }));
    EXPECT_EQ(row(table, 1), QStringList({ "10:02:03", "10:02:15", "12 s", "black picture", "Match", "" }));

    // One comes while the list is open.
    sayLine(today("12:00:00") + " silence starts on Choir (choir.mp4)");
    StandingAlerts::instance().start("silence", "Choir", "choir.mp4");
    ASSERT_TRUE(serveUntil([&] { return table.rowCount() == 3; }, 2000));
    EXPECT_EQ(row(table, 0)[frmAlertList::End], "standing");
    EXPECT_EQ(op.cmdAlerts->text(), "Alerts (1)");
    EXPECT_TRUE(list->lblDay->text().endsWith(": 3 in all, 1 standing"))
        << list->lblDay->text().toStdString();
    // One that stands before its line is in the day file shows all the same, once.
    StandingAlerts::instance().start("stall", "Choir", "choir.mp4");
    ASSERT_TRUE(serveUntil([&] { return table.rowCount() == 4; }, 2000));
    const QList<int> rows { 0, 1, 2, 3 };
    const auto stall = std::find_if(rows.begin(), rows.end(),
        [&](int r) { return row(table, r)[frmAlertList::Kind] == "program held up"; });
    ASSERT_NE(stall, rows.end());
    EXPECT_EQ(row(table, *stall)[frmAlertList::End], "standing");
    StandingAlerts::instance().end("stall");
    ASSERT_TRUE(serveUntil([&] { return table.rowCount() == 3; }, 2000));

    const QByteArray log
        = FileWriteQueue::pendingContent(AlertDayFile::of(App.DataFolder, QDate::currentDate()))
              .value_or(TempDrives::readFile(
                  data("alerts-" + QDate::currentDate().toString(Qt::ISODate) + ".log")));
    table.selectRow(1);
    list->cmdAcknowledge->click();
    EXPECT_EQ(row(table, 1)[frmAlertList::Seen], "yes");
    EXPECT_EQ(row(table, 0)[frmAlertList::Seen], "");
    check(*list, "frmAlertList");

    list->cmdClose->click();
    Forms::unload("frmAlertList");
    FileWriteQueue::drain();
    EXPECT_EQ(TempDrives::readFile(data("alerts-" + QDate::currentDate().toString(Qt::ISODate) + ".ack")),
        "a1\r\n");
    EXPECT_EQ(
        TempDrives::readFile(data("alerts-" + QDate::currentDate().toString(Qt::ISODate) + ".log")), log)
        << "an acknowledgement takes nothing from the log";
    op.cmdAlerts->click();
    list = Forms::find<frmAlertList>("frmAlertList");
    ASSERT_NE(list, nullptr);
    ASSERT_TRUE(serveUntil([&] { return list->filled() > 0; }, 5000));
    EXPECT_EQ(row(*list->FlexAlerts, 1)[frmAlertList::Seen], "yes") << "kept for the day";
    // Acknowledged twice is written once.
    list->FlexAlerts->selectRow(1);
    list->cmdAcknowledge->click();
    FileWriteQueue::drain();
    EXPECT_EQ(TempDrives::readFile(data("alerts-" + QDate::currentDate().toString(Qt::ISODate) + ".ack")),
        "a1\r\n");
}

// The page holds every key of the three rooms with its default, the token in
// a password box; what it saves goes to the data folder's pelr.ini, the
// token sealed; a number it cannot take is refused before anything is written.
TEST_F(AlertWindows, TheSettingsPageShowsAndSavesEveryKeyOfTheRooms)
{
    auto& dialog = dynamic_cast<frmPref&>(*Forms::show("frmPref"));
    RoomSettingsPage& page = *dialog.pageRooms;
    dialog.SSTab1->setCurrentWidget(&page);
    QApplication::processEvents();
    for (auto rows : { SettingsCatalogue::controlEditionKeys(), SettingsCatalogue::alertEditionKeys(),
             SettingsCatalogue::loudnessEditionKeys() })
        for (const SettingRow& row : rows) {
            const QString key = QString::fromLatin1(row.key);
            EXPECT_NE(page.box(key), nullptr) << row.key;
            auto* standard = page.findChild<QLabel*>("lblDefault" + key);
            ASSERT_NE(standard, nullptr) << row.key;
            EXPECT_FALSE(standard->text().isEmpty()) << row.key;
        }
    EXPECT_EQ(page.findChild<QLabel*>("lblDefaultControlPort")->text(), "7070");
    EXPECT_EQ(page.findChild<QLabel*>("lblDefaultControlAddress")->text(), "127.0.0.1");
    EXPECT_EQ(page.findChild<QLabel*>("lblDefaultLoudnessTarget")->text(), "-23");
    EXPECT_EQ(page.findChild<QLabel*>("lblDefaultAlertWebhook")->text(), "none");
    auto* token = qobject_cast<QLineEdit*>(page.box("ControlToken"));
    ASSERT_NE(token, nullptr);
    EXPECT_EQ(token->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(page.findChild<QLabel*>("lblWhenControlAPI")->text().contains("next start of the program"));
    check(dialog, "frmPref-alerts-api");

    const QString ini = data("pelr.ini");
    const QByteArray before = TempDrives::readFile(ini);
    qobject_cast<QLineEdit*>(page.box("ControlPort"))->setText("port");
    dialog.cmdOK->click();
    EXPECT_TRUE(dialog.picMsg->isVisible());
    EXPECT_EQ(dialog.lblmsg->text(), "Please enter a number from -2147483648 to 2147483647 for ControlPort");
    EXPECT_EQ(TempDrives::readFile(ini), before);
    dialog.Command11->click();

    qobject_cast<QLineEdit*>(page.box("ControlPort"))->setText("7171");
    qobject_cast<QCheckBox*>(page.box("ControlApi"))->setChecked(true);
    token->setText("open sesame");
    qobject_cast<QLineEdit*>(page.box("LoudnessTarget"))->setText("-16");
    qobject_cast<QLineEdit*>(page.box("AlertWebhook"))->setText("http://127.0.0.1:9/alerts");
    dialog.cmdOK->click();
    QApplication::processEvents();
    const QByteArray saved = TempDrives::readFile(ini);
    for (const char* line : { "ControlPort=7171\r\n", "ControlApi=1\r\n", "LoudnessTarget=-16\r\n",
             "AlertWebhook=http://127.0.0.1:9/alerts\r\n" })
        EXPECT_TRUE(saved.contains(line)) << line << "\n" << saved.constData();
    EXPECT_FALSE(saved.contains("open sesame")) << "the token is kept sealed";
    QString sealed;
    ProfileFile::load("C:\\Pellior3\\pelr.ini").getString("General", "ControlToken", 200, &sealed);
    EXPECT_TRUE(SecretCode::isHash(sealed)) << sealed.toStdString();
    EXPECT_EQ(Settings.control.ControlPort, 7171);
    EXPECT_EQ(Settings.control.ControlApi, 1);
    EXPECT_EQ(Settings.loudness.LoudnessTarget, -16);
    EXPECT_TRUE(token->text().isEmpty());
    dialog.close();
}

// "Send a test alert" reaches a real local receiver and the alert command
// as the boxes stand, and the page says what came back; a receiver that
// refuses it is named as refusing.
TEST_F(AlertWindows, ATestAlertReachesTheReceiverAndTheCommand)
{
    auto& dialog = dynamic_cast<frmPref&>(*Forms::show("frmPref"));
    RoomSettingsPage& page = *dialog.pageRooms;
    dialog.SSTab1->setCurrentWidget(&page);
    WebhookListener listener({ 200, 503 });
    QTemporaryDir dir;
    const QString heard = dir.filePath("heard.json");
    qobject_cast<QLineEdit*>(page.box("AlertWebhook"))->setText(listener.url());
    qobject_cast<QLineEdit*>(page.box("AlertCommand"))->setText("tee \"" + heard + "\"");
    page.cmdTestAlert->click();
    ASSERT_TRUE(serveUntil([&] { return page.cmdTestAlert->isEnabled(); }, 10000))
        << page.lblTestAlert->text().toStdString();
    const QString told = page.lblTestAlert->text();
    EXPECT_TRUE(told.contains("Webhook: HTTP 200")) << told.toStdString();
    EXPECT_TRUE(told.contains("(delivered)")) << told.toStdString();
    EXPECT_TRUE(told.contains("Command: ended with code 0")) << told.toStdString();
    ASSERT_EQ(listener.requests.size(), 1);
    const QJsonObject posted = QJsonDocument::fromJson(listener.requests[0].body).object();
    EXPECT_EQ(posted.value("alert").toString(), "test");
    EXPECT_EQ(posted.value("state").toString(), "start");
    EXPECT_EQ(listener.requests[0].contentType, "application/json");
    EXPECT_EQ(
        QJsonDocument::fromJson(TempDrives::readFile(heard)).object().value("alert").toString(), "test");
    check(dialog, "frmPref-test-alert");

    qobject_cast<QLineEdit*>(page.box("AlertCommand"))->clear();
    page.cmdTestAlert->click();
    ASSERT_TRUE(serveUntil([&] { return page.cmdTestAlert->isEnabled(); }, 10000));
    EXPECT_TRUE(page.lblTestAlert->text().startsWith("Webhook: HTTP 503"))
        << page.lblTestAlert->text().toStdString();
    EXPECT_TRUE(page.lblTestAlert->text().endsWith("(not taken)")) << page.lblTestAlert->text().toStdString();
    EXPECT_TRUE(StandingAlerts::instance().standing().isEmpty()) << "a test alert is no alert of the output";
    dialog.close();
}
