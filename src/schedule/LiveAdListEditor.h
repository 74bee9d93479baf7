#pragma once

#include <QWidget>

class frmMovieData;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The editor of the live ad list on the operator window's "Live Video" page:
// spot ads played at fixed times of day while live input runs.
class LiveAdListEditor : public QWidget {
    Q_OBJECT

public:
    // The editor of the loaded operator window, or nullptr.
    static LiveAdListEditor* find();
    // Builds the editor into the window's "Live Video" page and loads the list.
    static void attach(frmMovieData& window);

    void LoadLiveAdList();
    void Command10_Click(); // add
    void Command15_Click(); // remove
    void UpDown2_DownClick();
    void UpDown2_UpClick();
    void cmdSaveLiveAdList_Click();

    QTableWidget* LiveAdlistGrid;
    QLineEdit* txtLiveAdlistTime;
    QPushButton *Command10, *Command15, *UpDown2Down, *UpDown2Up, *cmdSaveLiveAdList;

private:
    explicit LiveAdListEditor(frmMovieData& window);
    void swapRows(int a, int b);

    frmMovieData& m_window;
};
