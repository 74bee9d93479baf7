/*
 * Gives the ad group tests a fresh program state on a temporary C: drive and the means to work its
 * windows. SetUp resets the shared state, makes the folders and registers the forms, which
 * chooser, builder and newGroup then rely on to show or find windows by name. Paths inside the
 * program start with C:\Pellior3, while data() gives the real place of the same file. The click
 * helpers send mouse events straight to the views, and ads() reads the resulting order back.
 */
#pragma once

#include "ads/AdRequests.h"
#include "ads/AdsRegistration.h"
#include "ads/StripAdFile.h"
#include "ads/frmMakeScript.h"
#include "ads/frmScriptsForEdit.h"
#include "common/NewsEdition.h"
#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/Links.h"
#include "platform/MessageSink.h"
#include "platform/SharedHelpers.h"
#include "playlist/SessionState.h"
#include "schedule/FileListBox.h"
#include "schedule/FolderOpener.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableWidget>
#include <gtest/gtest.h>

// Lets failed expectations print readable text. It must be in the global namespace, as QString is,
// for GoogleTest to find it.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// A news-edition data folder C:\Pellior3 with its ads, scripts, data and
// images folders, the ad windows registered, and folders or files the
// windows open for the operator recorded instead of shown.
class MakeScriptTest : public testing::Test {
protected:
    void SetUp() override
    {
        StartUp::resetShared();
        Session = SessionState {};
        useNewsEdition(drives.programDir());
        Startup.BuildYear = "2024";
        for (const char* folder : { "ads", "scripts", "data", "images" })
            QDir().mkpath(data(folder));
        MessageSink::clear();
        AdRequests::get() = AdRequests {};
        registerAdsAtStartUp();
        // The handler holds this fixture's address, so TearDown has to replace it before the
        // fixture is destroyed.
        FolderOpener::setHandler([this](const QString& path) { opened << path; });
    }

    void TearDown() override
    {
        // Windows go first, while the temporary drives still exist: drives is a member and
        // outlives TearDown.
        Forms::unloadAll();
        Links::resetAll();
        FolderOpener::setHandler({});
        AdRequests::get() = AdRequests {};
    }

    QString data(const QString& relative) const { return drives.drive('C') + "/Pellior3/" + relative; }
    void write(const QString& relative, const QByteArray& bytes) const
    {
        TempDrives::writeFile(data(relative), bytes);
    }
    QByteArray read(const QString& relative) const { return TempDrives::readFile(data(relative)); }
    bool exists(const QString& relative) const { return QFileInfo::exists(data(relative)); }

    // A strip ad with graphics (file names as stored), or without any.
    void writeAd(const QString& name, const QStringList& graphics = {}) const
    {
        QList<AdGraphicRow> rows;
        for (const QString& g : graphics)
            rows << AdGraphicRow { 0, g, 0, 5 };
        StripAdFile::write(
            "C:\\Pellior3\\ads\\" + name, AdRecord { 10, QString(120, ' '), -300, 0, 0 }, rows);
    }

    frmScriptsForEdit* chooser()
    {
        auto* w = static_cast<frmScriptsForEdit*>(Forms::show("frmScriptsForEdit"));
        w->Form_Activate();
        return w;
    }
    static frmMakeScript* builder() { return Forms::find<frmMakeScript>("frmMakeScript"); }

    // A new group through the chooser's "Make New Group".
    frmMakeScript* newGroup(const QString& name)
    {
        chooser()->Command2->click();
        // The button only asks for the name; the builder is looked up once the reply has been
        // routed under "GN". The result is null when no builder opened.
        EXPECT_EQ(DialogHost::lastInput().code, "GN");
        QString typed = name;
        ReplyRoutes::runInput("GN", typed);
        frmMakeScript* b = builder();
        if (b) QApplication::processEvents();
        return b;
    }

    // A mouse click as the operator makes it, on a list or grid cell.
    static void press(QAbstractItemView* view, const QModelIndex& index, QEvent::Type type)
    {
        // Item views receive mouse events on their viewport, so the position is in its
        // coordinates. On release the left button is the cause but is no longer held, hence
        // NoButton.
        const QPoint at = view->visualRect(index).center();
        QMouseEvent event(type, at, view->viewport()->mapToGlobal(at), Qt::LeftButton,
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(view->viewport(), &event);
    }
    static void click(QAbstractItemView* view, const QModelIndex& index)
    {
        press(view, index, QEvent::MouseButtonPress);
        press(view, index, QEvent::MouseButtonRelease);
    }
    static void clickAd(frmMakeScript* b, const QString& name)
    {
        // The list is read again so that ads written after the builder opened are found. A failed
        // ASSERT_EQ leaves this helper only, not the calling test.
        b->File1->refresh();
        const auto found = b->File1->findItems(name, Qt::MatchFixedString);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        click(b->File1, b->File1->indexFromItem(found.first()));
    }
    // Entry `row` (1..n), grid column `column`.
    static void clickCell(frmMakeScript* b, int row, int column)
    {
        click(b->FlexGrid1, b->FlexGrid1->model()->index(row - 1, column));
    }
    static QStringList ads(frmMakeScript* b)
    {
        QStringList names;
        for (const QStringList& row : b->entries())
            names << row[1];
        return names;
    }
    static QColor background(frmMakeScript* b, int row, int column)
    {
        return b->FlexGrid1->item(row - 1, column)->background().color();
    }

    TempDrives drives;
    QStringList opened;
};
