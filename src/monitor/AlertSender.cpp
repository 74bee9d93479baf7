/*
 * Each public call is packed into a closure and queued to the event loop of a private thread,
 * where the one AlertDelivery lives. Callers return without waiting for the work, and the closures
 * run one after another in the order they were queued.
 */
#include "AlertSender.h"

#include <QMetaObject>
#include <QThread>

AlertSender::AlertSender(const QString& stateFolder, const AlertDelivery::Timings& timings)
    : m_thread(std::make_unique<QThread>())
    , m_delivery(new AlertDelivery(stateFolder, timings))
{
    m_thread->setObjectName(QStringLiteral("alert sender"));
    m_delivery->moveToThread(m_thread.get());
    // Qt still runs deferred deletes after `finished`, so the worker dies on its own thread before
    // wait() returns.
    QObject::connect(m_thread.get(), &QThread::finished, m_delivery, &QObject::deleteLater);
    m_thread->start();
}

AlertSender::~AlertSender()
{
    m_thread->quit();
    // Destroying a QThread that still runs aborts the program.
    m_thread->wait();
}

void AlertSender::onThread(std::function<void(AlertDelivery&)> work)
{
    QMetaObject::invokeMethod(
        m_delivery, [delivery = m_delivery, work = std::move(work)] { work(*delivery); }, Qt::QueuedConnection);
}

void AlertSender::send(
    const QString& id, const QString& state, const QByteArray& json, const QString& webhook, const QString& command)
{
    // Captured by value: the caller's references may be gone when this runs.
    onThread([=](AlertDelivery& d) { d.deliver(id, state, json, webhook, command); });
}

void AlertSender::stands(const Alert& alert, const QString& dataFolder, const QString& channel)
{
    onThread([=](AlertDelivery& d) { d.stands(alert, dataFolder, channel); });
}

void AlertSender::ended(const QString& id)
{
    onThread([=](AlertDelivery& d) { d.ended(id); });
}

void AlertSender::closeLastRun(const QString& webhook, const QString& command)
{
    onThread([=](AlertDelivery& d) { d.closeLastRun(webhook, command); });
}
