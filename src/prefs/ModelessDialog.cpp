#include "ModelessDialog.h"

#include <QCloseEvent>

ModelessDialog::ModelessDialog(QWidget* parent)
    : QDialog(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
}

void ModelessDialog::reject() { close(); }

// Closing is unloading: nothing asks, nothing is kept.
void ModelessDialog::closeEvent(QCloseEvent* event) { event->accept(); }
