#pragma once

#include "ControlProgram.h"
#include "SnapshotPublisher.h"

#include <QObject>

class QAbstractButton;
class frmMovieData;

// The control API's view of the program: what the SnapshotPublisher keeps of
// the operator window's grid and the session; and its actions, done by the
// operator window's own controls, so that a request does what the
// operator's click does and is refused where a click would be: a control the
// window does not offer now refuses, and a message the click shows is the reason.
class OperatorControls : public QObject, public ControlProgram {
    Q_OBJECT

public:
    explicit OperatorControls(QObject* parent = nullptr);

    std::shared_ptr<const ControlSnapshot> snapshot() const override { return m_publisher->snapshot(); }
    Beat beat() const override { return m_publisher->beat(); }
    Outcome act(const QString& action, const QJsonObject& body) override;
    void publish() override { m_publisher->publish(); }
    QStringList actions() const override;

    SnapshotPublisher& publisher() { return *m_publisher; }

private:
    Outcome click(QAbstractButton* button, const QString& unavailable);
    Outcome start();
    Outcome logo(const QJsonObject& body);
    Outcome breaking(frmMovieData& window, const QJsonObject& body);

    SnapshotPublisher* m_publisher;
};
