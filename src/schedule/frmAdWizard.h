#pragma once

#include <QWidget>
#include <array>

class Cadmer;
class FileListBox;
class QCalendarWidget;
class QComboBox;
class QLabel;
class QPushButton;
class QTableWidget;

// "Ad Wizard": plans spot ads at fixed five-minute slots, every day or on
// one weekday. Each slot and day has its slot list AD-<HHMM><dd>.ref; the
// wizard edits one list at a time and, on Exit, the operator window lays
// the lists over the shown day.
class frmAdWizard : public QWidget {
    Q_OBJECT

public:
    frmAdWizard();
    ~frmAdWizard() override;

    // Loads the slot list of `slotCode` into the ad list.
    void OpenREF(const QString& slotCode);
    // 1 when the slot list holds records; 0 otherwise, and an empty file is deleted.
    int CheckIfWIZAdsAreThereForThisSlot(const QString& slotCode);

    void Combo1_Click(int index);
    void MSHFlexGrid1_Click(int row);
    void File1_Click();
    void cmdAdd_Click();
    void cmdRemove_Click();
    void UpDown4_DownClick();
    void UpDown4_UpClick();
    void MonthView1_DateClick(const QDate& date);
    void Command6_Click(); // Check
    void cmdSave_Click();
    void cmdExit_Click();
    void cmdNow_Click();
    // Makes slot row `row` the slot grid's top row.
    void scrollSlotsTo(int row);

    QString dayCode() const { return m_dayCode; }
    QString openSlot() const { return m_hhmm; }
    int previewLength() const { return m_previewLength; }
    qint16 ListSaved = 1;

    QComboBox* Combo1;
    QTableWidget* MSHFlexGrid1;
    QLabel* Label2;
    FileListBox* File1;
    Cadmer* Cadmer1;
    QPushButton *cmdAdd, *cmdRemove, *cmdSave, *cmdExit, *Command6, *UpDown4Down, *UpDown4Up, *cmdNow;
    std::array<QPushButton*, 5> CommandHour {}; // "9 AM" .. "9 PM"
    QTableWidget* FlexSel;
    QCalendarWidget* MonthView1;

private:
    void buildControls();
    void connectHandlers();
    void Form_Load();
    void MarkPlannedSlots();
    void SaveSlotList(const QString& slotCode);
    void ShowPreviewDuration();
    void swapAds(int a, int b);
    void renumber();

    QString m_dayCode = QStringLiteral("00");
    QString m_hhmm;
    int m_previewLength = 0;
};
