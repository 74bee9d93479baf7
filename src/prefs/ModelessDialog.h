#pragma once

#include <QDialog>

// A modeless window of the settings dialog's family: Esc, the close box and
// its exit button all unload it (it is deleted once closed).
class ModelessDialog : public QDialog {
    Q_OBJECT

public:
    explicit ModelessDialog(QWidget* parent = nullptr);

protected:
    void reject() override;
    void closeEvent(QCloseEvent* event) override;
};
