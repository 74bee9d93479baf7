/*
 * Offers buttons that open other windows by name and shows a CPU figure refreshed by a timer. The
 * timer runs only while the window is visible and the usage reader exists, and Form_Load and
 * showEvent can come in either order: whichever comes second starts it.
 */
#include "frmToolsGoto.h"

#include "core/Forms.h"
#include "platform/ErrorTrap.h"
#include "ui/Screenshot.h"
#include "ui/frmLoading.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

frmToolsGoto::frmToolsGoto()
{
    Screenshot::attach(this, QStringLiteral("\\QD-toolsGoto"));
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    const QString tag = QStringLiteral("Short Cuts");
    auto button = [&](const char* caption, const char* window) {
        auto* b = new QPushButton(QString::fromLatin1(caption));
        column->addWidget(b);
        // Captured by value, since the click comes long after this helper has returned.
        const QString name = QString::fromLatin1(window);
        ErrorTrap::connect(b, &QPushButton::clicked, this, tag, [name] { Forms::show(name); });
        return b;
    };
    Command1 = button("Scrolls", "frmScriptsForEdit");
    Command2 = button("Settings", "frmPref");
    Command3 = button("Folders", "frmCat");
    Command4 = new QPushButton(QStringLiteral("News"));
    column->addWidget(Command4);
    ErrorTrap::connect(Command4, &QPushButton::clicked, this, tag, [this] { Command4_Click(); });
    Command5 = button("Logos", "frmChannelLogos");
    lblCPU = new QLabel(QStringLiteral("CPU%"));
    column->addWidget(lblCPU);
    Timer1 = new QTimer(this);
    Timer1->setInterval(300);
    ErrorTrap::connect(Timer1, &QTimer::timeout, this, tag, [this] { Timer1_Timer(); });
    setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint);
}

frmToolsGoto::~frmToolsGoto() = default;

void frmToolsGoto::Form_Load()
{
    m_cpu = std::make_unique<clsCPUUsage>(StatSource);
    setWindowTitle(QString(25, QLatin1Char(' ')) + QStringLiteral("Short Cuts to Options"));
    if (isVisible()) Timer1->start();
}

void frmToolsGoto::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Shown before Form_Load, there is no reader yet, and Timer1_Timer would dereference null.
    if (!m_cpu) return;
    // Gives a first figure at once instead of after 300 milliseconds.
    ErrorTrap::show(QStringLiteral("Short Cuts"), [this] { Timer1_Timer(); });
    Timer1->start();
}

void frmToolsGoto::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    Timer1->stop();
}

void frmToolsGoto::Command4_Click()
{
    frmLoading::Show();
    // Lets the loading window paint before the slow step, while holding back clicks and keys that
    // could start something else.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    Forms::show(QStringLiteral("frmNewsRelevant"));
    frmLoading::Unload();
}

QString frmToolsGoto::loadText(qint32 usage)
{
    // The figure is a quarter of the usage, rounded down, plus 2: 0 shows 2, 50 shows 14 and 100
    // shows 27.
    return QStringLiteral("CPU : %1%").arg(qint32(std::floor(usage / 4.0)) + 2);
}

void frmToolsGoto::Timer1_Timer() { lblCPU->setText(loadText(m_cpu->Usage())); }
