#include "AlertSender.h"

#include "AlertDelivery.h"

#include <QMetaObject>
#include <QThread>

AlertSender::AlertSender()
    : m_thread(std::make_unique<QThread>())
    , m_delivery(new AlertDelivery)
{
    m_thread->setObjectName(QStringLiteral("alert sender"));
    m_delivery->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_delivery, &QObject::deleteLater);
    m_thread->start();
}

AlertSender::~AlertSender()
{
    m_thread->quit();
    m_thread->wait();
}

void AlertSender::send(const QByteArray& json, const QString& webhook, const QString& command)
{
    QMetaObject::invokeMethod(
        m_delivery, [delivery = m_delivery, json, webhook, command] { delivery->deliver(json, webhook, command); },
        Qt::QueuedConnection);
}
