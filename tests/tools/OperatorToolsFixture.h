/*
 * Gives the operator tool tests a clean session, a small media library on the temporary drive and
 * short ways to fill and read the playlist grid. Settings and folders are prepared in the
 * constructor, while the window is loaded by the first call of window(), so a test can still
 * change them before that. Grid rows are numbered from 1 here and from 0 in the model.
 */
#pragma once

#include "ToolsFixture.h"
#include "media/CadmerDouble.h"
#include "playlist/PlaylistModel.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"

#include <QLineEdit>
#include <QTableView>

// The tools' fixture with the operator window loaded over a small library:
// category 1 "Movies" and the default filler folder.
class OperatorToolsFixture : public ToolsFixture {
protected:
    OperatorToolsFixture()
    {
        // Session is shared by the whole program, so marks left by an earlier test are wiped
        // first.
        Session = SessionState {};
        Settings.run.CategoryFolders[1] = "C:\\Media\\Movies";
        Settings.run.CategoryFolders[10] = "C:\\Media\\Fillers";
        Settings.run.AdFolder = "C:\\Media\\Ads";
        Settings.run.CategoryNames[1] = "Movies";
        QDir c(drives.drive('C'));
        for (const char* folder : { "Pellior3/playLogs", "Media/Movies", "Media/Fillers", "Media/Ads" })
            c.mkpath(folder);
        TempDrives::writeFile(c.filePath("Media/Movies/Alpha.mpg"), "x");
    }

    frmMovieData& window() { return frmMovieData::load(); }
    // Valid only if the window was loaded with the double as its player; the cast itself checks
    // nothing.
    CadmerDouble& preview() { return *static_cast<CadmerDouble*>(window().CadmerLoad); }

    // Appends a grid row of the eleven cell texts.
    void addRow(const QStringList& cells)
    {
        PlaylistModel::Row row;
        // Cells missing at the end of the list become empty text, so tests may give just the first
        // few.
        for (int c = 0; c < PlaylistGrid::ColumnCount; ++c)
            row.cells[c] = cells.value(c);
        window().FlexGModel->insertRow(window().FlexGModel->size(), std::move(row));
    }
    void selectRow(int row) { window().FlexG->setCurrentIndex(window().FlexGModel->index(row - 1, 1)); }

    QStringList rowTexts(int row)
    {
        QStringList cells;
        for (int c = 0; c < PlaylistGrid::ColumnCount; ++c)
            cells << window().cell(row, c);
        return cells;
    }
};
