#pragma once

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Weather Data": the operator's editor of Weather.Ref. The grid is the
// working copy of the file (rows 1-100, one city each), filled when the
// window loads and written only by Save; the boxes below it edit the grid's
// current row.
class frmWeather : public QWidget {
    Q_OBJECT

public:
    static constexpr const char* WindowName = "frmWeather";
    static void registerAtStartUp();
    ~frmWeather() override;

    void Form_Load();
    void LoadWeatherData();

    // Handlers.
    void MSFlexGrid1_Click();
    void Text1_LostFocus();
    void Text2_LostFocus();
    void Text3_LostFocus();
    void Combo1_Click(int index);
    void Command1_Click(); // Save
    void Command3_Click(); // Refresh
    void Command2_Click(); // Exit

    // The grid's current row, 1-100, as the flex grid numbers it.
    int Row() const;
    void setCurrentCell(int row, int column);
    QString cell(int row, int column) const;

    QTableWidget* MSFlexGrid1;
    QLineEdit* Text1;
    QLineEdit* Text2;
    QLineEdit* Text3;
    QComboBox* Combo1;
    QLabel* Picture1;
    QPushButton* Command1;
    QPushButton* Command3;
    QPushButton* Command2;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void build();
    void setCell(int row, int column, const QString& text);
    void showIcon(int index);
};
