#pragma once

#include <QWidget>

class PlayLogService;
class QListWidget;

// The play-log query service's window: it holds the service, listening from
// its load until it is unloaded, and lists the service's events and every
// request received. The program loads it, hidden, once the settings have loaded.
class frmCommunicate : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmCommunicate";
    static void registerAtStartUp();

    void Form_Load();
    // Listens where LogServiceAddress says; a port in use is told, and the
    // program goes on without the service.
    void StartServer();
    void StopServer();

    PlayLogService& service() { return *m_service; }

    QListWidget* List1;

private:
    void addEvent(const QString& text);

    PlayLogService* m_service;
};
