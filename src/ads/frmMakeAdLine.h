#pragma once

#include <QWidget>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Make New Scroll": the name of a new strip ad. OK readies the ad builder
// for a rich-text ad and hands the name to the ad library's new-ad step,
// which opens the builder on it; a name taken keeps this window open.
class frmMakeAdLine : public QWidget {
    Q_OBJECT
public:
    frmMakeAdLine();
    void Form_Load();

    QLabel* Label6;
    QLineEdit* txtName;
    QPushButton* Command1; // "OK"
    QPushButton* Command2; // "Cancel"
    QGroupBox* Frame1; // "Script Format", hidden: a new ad's text is rich text
    QRadioButton* optRTF;
    QRadioButton* optUTF;

    void Command1_Click();
};
