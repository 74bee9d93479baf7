#pragma once

#include <QObject>
#include <QString>

class QProcess;

// The outside program that turns the address of a video page into a playable
// stream link: the program the setting LinkResolver names, or ssink in the
// program folder; yt-dlp when that names nothing that can run. It runs with
// the arguments "-g" and the address, never through a shell, and only for an
// http(s) address; what it prints is read when it ends, kept in yl.txt in
// the program folder, and taken as the link when it is an http(s) link. A run still going ends with this object.
class LinkResolver : public QObject {
    Q_OBJECT

public:
    explicit LinkResolver(QObject* parent = nullptr);
    ~LinkResolver() override;

    static QString program();
    static QString outputFile();
    static bool isWebAddress(const QString& text);

    // Deletes the old yl.txt and starts a run for `address`; false, with
    // nothing started, for an address that is not http(s).
    bool start(const QString& address);
    bool running() const;
    // The link the last finished run gave for `address`, or empty.
    QString linkFor(const QString& address) const;

signals:
    void finished();

private:
    void onFinished();

    QProcess* m_process = nullptr;
    QString m_address;
    QString m_link;
};
