#pragma once

#include "prefs/ModelessDialog.h"

#include <array>

class QCheckBox;
class QLabel;
class QPushButton;

// "Video Instruction": which channel logos show, with which picture, whether
// the scrolls run and whether it holds for every play, for one playlist
// entry; kept in the entry's instruction file, which the output applies when
// the entry starts. OK marks the grid row "Y".
class frmVideoInstructions : public ModelessDialog {
    Q_OBJECT
public:
    frmVideoInstructions();
    void Form_Load();

    // The operator window's opener for grid row `row`: nothing for rows
    // without an instruction file.

    QLabel* lblIniFilename;
    QLabel* lblInstrCode;
    std::array<QCheckBox*, 4> chkLogo {};
    std::array<QLabel*, 4> lblLogoFile {};
    std::array<QPushButton*, 4> cmdSelFile {};
    QLabel* lblScrollFile;
    QPushButton* cmdSelScrollFile;
    QCheckBox* chkScrolls;
    QCheckBox* chkEveryTime;
    QPushButton *Command1, *Command2, *Command3;
    bool ChecksReady = true;
    int HOTRECORD = 0; // the grid row the instruction is for

    void SetCheckValues();
    void ReadInstrFile();
    bool WriteInstrFile();
    void MakeInstrCode();
    // Asks the logo picker ("VINSTR") for the logo of button `index`.
    void cmdSelFile_Click(int index);
    void Command1_Click();
    void Command3_Click();
};
