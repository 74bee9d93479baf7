#pragma once

#include "core/SettingRow.h"

#include <QString>
#include <QWidget>
#include <vector>

class QLabel;
class QPushButton;

namespace SettingsFile {
class Batch;
}

// The settings dialog's page of the control API, the alerts and the
// loudness: every key of the three rooms as the edition's settings file
// (the data folder's pelr.ini) names it, with its default and when a change
// takes effect, and "Send a test alert" through the webhook and the alert
// command as the boxes stand. The keys come from the rooms' tables in the
// settings catalogue, so a key added there shows here.
class RoomSettingsPage : public QWidget {
    Q_OBJECT

public:
    RoomSettingsPage();

    // Fills every box from the settings fields.
    void load();
    // The first box that does not hold what its key takes, with the message
    // that says so; nullptr when all do.
    QWidget* problem(QString* message) const;
    // Queues every changed key into `batch`; the fields take their values
    // once the file was written. The token box, left empty, keeps the token.
    void save(SettingsFile::Batch& batch);

    // The box of `key` ("txtControlPort", "chkControlApi").
    QWidget* box(const QString& key) const;
    // The default of `row` as the box shows it.
    static QString defaultText(const SettingRow& row);

    void cmdTestAlert_Click();

    QPushButton* cmdTestAlert;
    QLabel* lblTestAlert;

private:
    struct Key {
        const SettingRow* row;
        QWidget* box;
        QString loaded; // the text the box was filled with
    };
    QString boxText(const Key& key) const;
    static QString fieldText(const SettingRow& row);

    std::vector<Key> m_keys;
};
