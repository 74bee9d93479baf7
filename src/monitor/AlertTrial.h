#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QNetworkAccessManager;

// A test alert, sent as a real one goes (the same JSON by POST to the
// webhook, and on the standard input of the alert command), tried once, so
// that the settings page can say what came back. It is no alert of the
// output: no banner, no day file. Runs on the thread it is made on without
// holding it.
class AlertTrial : public QObject {
public:
    using Told = std::function<void(const QString& what)>;

    explicit AlertTrial(QObject* parent = nullptr);

    // Sends to `webhook` and `command` (either may be empty); `told` runs
    // once with one line for each that was tried, when both are done.
    void send(const QString& webhook, const QString& command, const QString& channel, Told told);

    static constexpr const char* Kind = "test";

private:
    void done(const QString& line);

    QNetworkAccessManager* m_network = nullptr;
    QStringList m_lines;
    int m_waiting = 0;
    Told m_told;
};
