#include "frmMsgBox.h"

#include "DialogLook.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

void frmMsgBox::ShowMessage(const QString& text)
{
    frmMsgBox* box = instance();
    box->lblMsg->setText(text);
    box->bringToFront();
}

frmMsgBox::frmMsgBox()
    : SharedDialog(4950, 3225, Placement::TopMost)
{
    setWindowTitle(QStringLiteral("Message!"));
    Frame1 = new QFrame(this);
    lblMsg = addMessageLabel(Frame1, 3855, 1935);

    cmdOK = new QPushButton(QStringLiteral("OK"), this);
    cmdOK->setDefault(true);
    setCancelButton(cmdOK);
    connect(cmdOK, &QPushButton::clicked, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Frame1);
    layout->addWidget(cmdOK, 0, Qt::AlignHCenter);
}
