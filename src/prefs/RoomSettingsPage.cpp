#include "RoomSettingsPage.h"

#include "PrefChecks.h"
#include "core/Settings.h"
#include "core/SettingsCatalogue.h"
#include "core/SettingsFile.h"
#include "core/SettingsSecrets.h"
#include "core/TestAlertSender.h"
#include "platform/RuntimeError.h"
#include "platform/VbValue.h"
#include "platform/WinPath.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString TokenKey = QStringLiteral("ControlToken");

// What each key does, for its box's hint; a key added to a room's table
// without a line here shows with its name alone.
const QHash<QString, QString>& hints()
{
    static const QHash<QString, QString> hints {
        { "ControlApi", "Ticked: other programs may ask and steer the channel over HTTP" },
        { "ControlAddress", "The address the control API listens on (127.0.0.1: this machine only)" },
        { "ControlPort", "The port the control API listens on" },
        { "ControlToken", "The token every request must carry; kept sealed. Type a new one to change it" },
        { "ControlHosts", "The host names a request may name besides the address" },
        { "ControlAllowOrigin", "The web pages that may call the API from a browser" },
        { "ControlChannelId", "The channel's id in what the API tells" },
        { "AlertBlackLevel", "Average brightness (0-255) under which the picture counts as black" },
        { "AlertBlackSeconds", "Seconds of black before an alert; 0 switches it off" },
        { "AlertFrozenSeconds", "Seconds of an unchanged picture before an alert; 0 switches it off" },
        { "AlertSilenceLevel", "Sound level (dBFS) under which the output counts as silent" },
        { "AlertSilenceSeconds", "Seconds of silence before an alert; 0 switches it off" },
        { "AlertStallSeconds", "Seconds the program may be held up before an alert; 0 switches it off" },
        { "AlertWebhook", "An http(s) address that gets each alert as a POST of JSON" },
        { "AlertCommand", "A program given each alert's JSON on its standard input (no shell)" },
        { "AlertStreamSeconds", "Seconds a stream may stop before an alert" },
        { "LoudnessTarget", "The loudness every clip is brought to (LUFS)" },
        { "LoudnessMaxGain", "The most a quiet clip is raised (dB)" },
        { "LoudnessNormalize", "Ticked: clips are brought to the target" },
        { "TruePeakLimit", "The true-peak ceiling of everything that goes out (dBTP)" },
    };
    return hints;
}

bool isSwitch(const SettingRow& row)
{
    const QString key = QString::fromLatin1(row.key);
    return key == u"ControlApi" || key == u"LoudnessNormalize";
}

bool isNumber(const SettingRow& row) { return !std::holds_alternative<QString*>(row.field); }

QString numberText(double value) { return QString::number(value, 'g', 12); }

// The file as the operator finds it on this machine.
QString localName(const QString& path)
{
    try {
        return WinPath::toLocal(path);
    } catch (const RuntimeError&) {
        return path;
    }
}

struct Room {
    const char* title;
    std::span<const SettingRow> rows;
    const char* when; // when a change takes effect
};

}

RoomSettingsPage::RoomSettingsPage()
{
    setObjectName(QStringLiteral("RoomSettingsPage"));
    auto* inner = new QWidget;
    auto* columns = new QGridLayout(inner);
    const Room rooms[] = {
        { "Control API", SettingsCatalogue::controlEditionKeys(),
            "A change takes effect at the next start of the program." },
        { "Loudness", SettingsCatalogue::loudnessEditionKeys(), "A change takes effect from the next clip." },
        { "Alerts", SettingsCatalogue::alertEditionKeys(),
            "Thresholds count at once; the webhook, the command and the stall limit from the next Start." },
    };
    int index = 0;
    for (const Room& room : rooms) {
        auto* group = new QGroupBox(QString::fromLatin1(room.title));
        group->setObjectName(QStringLiteral("Frame") + QString::fromLatin1(room.title).remove(u' '));
        auto* grid = new QGridLayout(group);
        grid->setHorizontalSpacing(8);
        auto* heading = new QLabel(QStringLiteral("Default"));
        heading->setObjectName(QStringLiteral("lblDefaults") + QString::fromLatin1(room.title).remove(u' '));
        grid->addWidget(heading, 0, 2);
        int line = 1;
        for (const SettingRow& row : room.rows) {
            const QString key = QString::fromLatin1(row.key);
            QWidget* box = nullptr;
            if (isSwitch(row)) {
                box = new QCheckBox(QStringLiteral("On"));
                box->setObjectName(QStringLiteral("chk") + key);
            } else {
                auto* edit = new QLineEdit;
                edit->setObjectName(QStringLiteral("txt") + key);
                if (isNumber(row))
                    edit->setMaximumWidth(70);
                else
                    edit->setMinimumWidth(100);
                if (key == TokenKey) edit->setEchoMode(QLineEdit::Password);
                box = edit;
            }
            box->setToolTip(hints().value(key));
            auto* name = new QLabel(key);
            name->setToolTip(hints().value(key));
            const QString fallback = defaultText(row);
            auto* standard = new QLabel(fallback.isEmpty() ? QStringLiteral("none") : fallback);
            standard->setObjectName(QStringLiteral("lblDefault") + key);
            grid->addWidget(name, line, 0);
            grid->addWidget(box, line, 1);
            grid->addWidget(standard, line, 2);
            ++line;
            m_keys.push_back({ &row, box, {} });
        }
        auto* when = new QLabel(QString::fromLatin1(room.when));
        when->setObjectName(QStringLiteral("lblWhen") + QString::fromLatin1(room.title).remove(u' '));
        when->setWordWrap(true);
        grid->addWidget(when, line++, 0, 1, 3);
        grid->setColumnStretch(1, 1);
        grid->setRowStretch(line + 1, 1);
        if (std::data(room.rows) == std::data(SettingsCatalogue::alertEditionKeys())) {
            cmdTestAlert = new QPushButton(QStringLiteral("Send a test alert"));
            cmdTestAlert->setObjectName(QStringLiteral("cmdTestAlert"));
            cmdTestAlert->setToolTip(QStringLiteral("Sends a test alert to the webhook and the command as "
                                                    "the boxes stand, and says what came back"));
            lblTestAlert = new QLabel;
            lblTestAlert->setObjectName(QStringLiteral("lblTestAlert"));
            lblTestAlert->setWordWrap(true);
            lblTestAlert->setTextInteractionFlags(Qt::TextSelectableByMouse);
            grid->addWidget(cmdTestAlert, line++, 0, 1, 3, Qt::AlignLeft);
            grid->addWidget(lblTestAlert, line, 0, 1, 3);
            connect(cmdTestAlert, &QPushButton::clicked, this, &RoomSettingsPage::cmdTestAlert_Click);
        }
        // Control and loudness on the left, the alerts on the right.
        if (index < 2)
            columns->addWidget(group, index, 0);
        else
            columns->addWidget(group, 0, 1, 2, 1);
        ++index;
    }
    columns->setRowStretch(2, 1);
    auto* where = new QLabel(QStringLiteral("Saved to ") + localName(SettingsFile::editionIni()));
    where->setObjectName(QStringLiteral("lblSettingsFile"));
    where->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A long path never widens the page past the dialog; its hint shows it whole.
    where->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    where->setToolTip(where->text());
    columns->addWidget(where, 3, 0, 1, 2);

    auto* scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("scrollRooms"));
    scroll->setWidgetResizable(true);
    // The page fits the dialog's width; only a small screen scrolls it, downwards.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(inner);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
}

QString RoomSettingsPage::defaultText(const SettingRow& row)
{
    switch (row.rule.kind) {
    case Rule::EmptyTo:
        return QString::fromLatin1(row.rule.text);
    case Rule::ZeroTo:
    case Rule::AtMostZeroTo:
    case Rule::BelowOneTo:
    case Rule::NothingReadTo:
        return numberText(row.rule.number);
    default:
        return isNumber(row) ? QStringLiteral("0") : QString();
    }
}

QString RoomSettingsPage::fieldText(const SettingRow& row)
{
    if (QString key = QString::fromLatin1(row.key); key == TokenKey) return {};
    if (const auto* text = std::get_if<QString*>(&row.field)) return **text;
    return numberText(numberOf(row.field));
}

QString RoomSettingsPage::boxText(const Key& key) const
{
    if (const auto* tick = qobject_cast<const QCheckBox*>(key.box)) return tick->isChecked() ? "1" : "0";
    return static_cast<const QLineEdit*>(key.box)->text().trimmed();
}

QWidget* RoomSettingsPage::box(const QString& key) const
{
    for (const Key& k : m_keys)
        if (QString::fromLatin1(k.row->key) == key) return k.box;
    return nullptr;
}

void RoomSettingsPage::load()
{
    for (Key& key : m_keys) {
        const QString text = fieldText(*key.row);
        if (auto* tick = qobject_cast<QCheckBox*>(key.box))
            tick->setChecked(numberOf(key.row->field) == 1);
        else
            static_cast<QLineEdit*>(key.box)->setText(text);
        key.loaded = boxText(key);
        if (QString::fromLatin1(key.row->key) == TokenKey)
            static_cast<QLineEdit*>(key.box)->setPlaceholderText(Settings.control.ControlToken.isEmpty()
                    ? QStringLiteral("none set")
                    : QStringLiteral("kept sealed"));
    }
}

QWidget* RoomSettingsPage::problem(QString* message) const
{
    for (const Key& key : m_keys) {
        if (!isNumber(*key.row) || isSwitch(*key.row)) continue;
        double value = 0;
        if (PrefChecks::isWholeNumber(boxText(key), &value) && PrefChecks::fitsField(key.row->field, value))
            continue;
        const QString range = PrefChecks::rangeText(key.row->field);
        *message = QStringLiteral("Please enter a number ") + (range.isEmpty() ? QString() : range + u' ')
            + QStringLiteral("for ") + QString::fromLatin1(key.row->key);
        return key.box;
    }
    return nullptr;
}

void RoomSettingsPage::save(SettingsFile::Batch& batch)
{
    for (Key& key : m_keys) {
        const QString text = boxText(key);
        if (text == key.loaded) continue;
        const SettingRow& row = *key.row;
        const QString name = QString::fromLatin1(row.key);
        if (const auto* field = std::get_if<QString*>(&row.field)) {
            const QString kept = name == TokenKey ? SettingsSecrets::sealed(name, text) : text;
            batch.writeThenSet(name, kept, [target = *field, kept] { *target = kept; });
        } else {
            double value = 0;
            PrefChecks::isWholeNumber(text, &value);
            batch.writeThenSet(
                name, Vb::Str(value).trimmed(), [target = row.field, value] { storeNumber(target, value); });
        }
        key.loaded = name == TokenKey ? QString() : text;
        if (name == TokenKey) static_cast<QLineEdit*>(key.box)->clear();
    }
}

void RoomSettingsPage::cmdTestAlert_Click()
{
    const auto text
        = [this](const char* key) { return static_cast<QLineEdit*>(box(QString::fromLatin1(key)))->text(); };
    cmdTestAlert->setEnabled(false);
    lblTestAlert->setText(QStringLiteral("Sending..."));
    const QPointer<RoomSettingsPage> page(this);
    const bool sent = TestAlertSender::send(text("AlertWebhook"), text("AlertCommand"),
        Settings.nowNext.ChannelName, [page](const QString& what) {
            if (!page) return;
            page->lblTestAlert->setText(what);
            page->cmdTestAlert->setEnabled(true);
        });
    if (!sent) {
        lblTestAlert->setText(QStringLiteral("The alerts are not running: no test alert was sent"));
        cmdTestAlert->setEnabled(true);
    }
}
