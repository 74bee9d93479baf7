#pragma once

#include "common/NewsEdition.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "media/CadmerDouble.h"
#include "platform/FileWriteQueue.h"
#include "platform/MessageSink.h"
#include "playlist/PlaylistModel.h"
#include "playlist/SessionState.h"
#include "playlist/frmMovieData.h"

#include <QDir>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QScrollBar>
#include <QTableView>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

// A news-edition data folder at C:\Pellior3 with one category folder of
// clips and a spot-ad folder, and the operator window over it.
class OperatorWindowTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartUp::resetShared();
        Session = SessionState {};
        useNewsEdition(drives.programDir());
        Settings.run.CategoryFolders[1] = "C:\\Media\\Movies";
        Settings.run.CategoryFolders[10] = "C:\\Media\\Fillers";
        Settings.run.AdFolder = "C:\\Media\\Ads";
        Settings.run.CategoryNames[1] = "Movies";
        QDir c(drives.drive('C'));
        for (const char* folder : { "Pellior3/playLogs", "Media/Movies", "Media/Fillers", "Media/Ads" })
            c.mkpath(folder);
        for (const char* clip : { "Media/Movies/Alpha.mpg", "Media/Movies/Beta.MPG", "Media/Movies/Gamma.avi",
                 "Media/Movies/notes.txt", "Media/Ads/Soap.mpg" })
            TempDrives::writeFile(c.filePath(clip), "x");
        MessageSink::clear();
    }

    void TearDown() override { frmMovieData::unload(); }

    QString local(const QString& relative) const { return drives.drive('C') + "/" + relative; }

    frmMovieData& window() { return frmMovieData::load(); }
    CadmerDouble& preview() { return *static_cast<CadmerDouble*>(window().CadmerLoad); }

    // Double-clicks `file` in library list `tab` after the preview reports `seconds`.
    void pick(int tab, const QString& file, double seconds)
    {
        frmMovieData& w = window();
        w.SSTab1->setCurrentIndex(tab);
        preview().setMediaDuration(seconds);
        QListWidget* list = w.FileForTab[tab];
        const auto found = list->findItems(file, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << file.toStdString();
        list->setCurrentItem(found.first());
        emit list->itemDoubleClicked(found.first());
    }

    // The grid's rows and the looks of a cell (row and column from 0).
    PlaylistModel& rows() { return *window().FlexGModel; }
    QColor background(int row, int column) { return look(row, column, Qt::BackgroundRole).value<QColor>(); }
    QColor foreground(int row, int column) { return look(row, column, Qt::ForegroundRole).value<QColor>(); }
    bool bold(int row, int column) { return look(row, column, Qt::FontRole).value<QFont>().bold(); }
    QVariant look(int row, int column, int role) { return rows().index(row, column).data(role); }

    QStringList rowTexts(int row)
    {
        QStringList cells;
        for (int c = 0; c < 11; ++c)
            cells << window().cell(row, c);
        return cells;
    }

    // Everything the window shows of its list: the totals, the end time, the
    // scroll position and every row's texts and looks.
    QStringList shownList()
    {
        frmMovieData& w = window();
        QStringList seen { w.lblTotalDurn->text(), w.lblUnplayedDurn->text(), w.lblProgTo->text(),
            w.lblProgFrom->text(), w.txtStartTime->text(), w.ListRunningSeconds,
            // A grid of 13 rows or more is scrolled to its end; a shorter one stays where it was.
            w.Rows() >= 13 ? QString::number(w.FlexG->verticalScrollBar()->value()) : QString() };
        for (int r = 0; r < rows().size(); ++r)
            seen << rowTexts(r + 1).join('|') + ' ' + background(r, 0).name() + ' ' + background(r, 1).name() + ' '
                    + foreground(r, 1).name() + (bold(r, 1) ? " bold" : "");
        return seen;
    }

public:
    // One record slot written field by field at its offsets.
    static QByteArray slot(const QString& time, const QString& file, qint16 duration, qint16 cat, double from,
        double to, const QString& gbars = {})
    {
        QByteArray s(712, '\0');
        auto text = [&](int at, int width, const QString& t) {
            std::memset(s.data() + at, ' ', width);
            const QByteArray b = t.toLatin1().left(width);
            std::memcpy(s.data() + at, b.constData(), b.size());
        };
        text(0, 30, time);
        text(30, 180, file);
        qToLittleEndian(duration, s.data() + 210);
        qToLittleEndian(cat, s.data() + 212);
        quint64 bits;
        std::memcpy(&bits, &from, 8);
        qToLittleEndian(bits, s.data() + 217);
        std::memcpy(&bits, &to, 8);
        qToLittleEndian(bits, s.data() + 225);
        text(233, 124, {});
        text(357, 10, gbars);
        return s;
    }

protected:
    TempDrives drives;
};
