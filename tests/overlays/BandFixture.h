#pragma once

#include "common/TempDrives.h"
#include "core/AppGlobals.h"
#include "core/PlaylistFile.h"
#include "core/Settings.h"
#include "core/StartUp.h"
#include "engine/FeedsLink.h"
#include "engine/Links.h"
#include "engine/OverlayLayerTable.h"
#include "engine/frmPlay.h"
#include "overlays/OverlaysRegistration.h"
#include "overlays/ScrollAdFiles.h"
#include "overlays/ScrollBand.h"
#include "media/CadmerDouble.h"
#include "platform/FileWriteQueue.h"
#include "platform/MessageSink.h"
#include "platform/RuntimeError.h"
#include "playlist/SessionState.h"
#include "support/LinkFakes.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMap>
#include <QTimer>
#include <gtest/gtest.h>

// Texts as the failure messages print them.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

// Ad groups and strip ads held in memory, as the ads library would read
// them from their files: groups by path, record 1 included.
class FakeAdFiles : public ScrollAdFiles {
public:
    QMap<QString, QList<ScrollGroupEntry>> groups; // the ads, records 2..n
    QMap<QString, StripAdFileView> ads;
    QString failingGroup; // reading it raises error 75

    int groupRecordCount(const QString& path) override
    {
        if (path == failingGroup) raiseError(Err::PathFileAccess);
        return groups.contains(path) ? int(groups[path].size()) + 1 : 0;
    }
    ScrollGroupEntry groupEntry(const QString& path, int record) override
    {
        if (path == failingGroup) raiseError(Err::PathFileAccess);
        return groups.value(path).value(record - 2);
    }
    StripAdFileView readStripAd(const QString& path) override { return ads.value(path); }
    void ApplyTemplateText(const QString&, FlashMovie&) override { }
};

// What the band tells the ad-play report.
class ReportRecorder : public FakeFeedsLink {
public:
    QStringList reports;
    void reportAsRun(const QString& file, const QString& kind, const QString& seconds) override
    {
        reports << file + '|' + kind + '|' + seconds;
    }
};

// An output window on the recording player with the overlays registered,
// a data folder under a private drive C and the session's group "Today.sc".
class BandFixture : public testing::Test {
protected:
    BandFixture()
    {
        StartUp::resetShared();
        Links::resetAll();
        Session = SessionState {};
        App.DataFolder = "C:\\Pellior3";
        App.ScaleX = App.ScaleY = 1.28;
        App.OutputWidth = 1024;
        App.OutputHeight = 768;
        App.VideoFrameWidth = 720;
        App.VideoFrameHeight = 576;
        App.EditionDisplayName = "Pellior 3";
        Settings.scroll.ShowCrawlers = 1;
        Settings.scroll.ScrollFileForSession = "Today.sc";
        Settings.scroll.SCROLLTOP = 450;
        Settings.scroll.SWFBANNERWIDTH = 720;
        Settings.scroll.SWFBANNEHEIGHT = 100;
        Settings.playout.DoNotLogPlintor = 1;
        Settings.nowNext.BarSkin = "C:\\Pellior3\\skins\\videobar\\bar.swf";
        for (const char* folder : { "ads", "images", "scripts", "playLogs", "info1", "info2", "info3",
                 "info4", "MP3", "logos1", "logos2", "logos3", "logos4", "skins/videobar" })
            QDir().mkpath(data(folder));
        TempDrives::writeFile(data("skins/videobar/bar.swf"), swf(390, 130, 1));
        PlaylistFile::write("C:\\Pellior3\\PlayList.Ref", {});
        FillOverlayLayerTable(overlayLayerTable());
        registerOverlaysAtStartUp();
        auto fake = std::make_unique<FakeAdFiles>();
        files = fake.get();
        ScrollAdFiles::install(std::move(fake));
        MessageSink::clear();
        auto* player = new CadmerDouble;
        cadmer = player;
        window = std::make_unique<frmPlay>(std::unique_ptr<Cadmer>(player), std::make_unique<CadmerDouble>());
        band = ScrollBand::of(window.get());
        band->now = [this] { return clock; };
        // Loaded, so the player's events reach the overlays; its timers are driven by hand.
        window->Form_Load();
        for (QTimer* t : window->findChildren<QTimer*>())
            t->stop();
        MessageSink::clear();
        cadmer->takeCalls();
    }

    ~BandFixture() override
    {
        window.reset();
        ScrollAdFiles::install(nullptr);
        Links::resetAll();
    }

    QString data(const QString& relative) const { return drives.drive('C') + "/Pellior3/" + relative; }
    static QString group() { return "C:\\Pellior3\\scripts\\Today.sc"; }
    static QString ad(const QString& name) { return "C:\\Pellior3\\ads\\" + name; }

    // An ad due today in the session's group.
    void addToGroup(const QString& adFile, QDate from = QDate(2026, 1, 1), QDate to = QDate(2026, 12, 31),
        const QString& playTime = {})
    {
        files->groups[group()] << ScrollGroupEntry { adFile, from, to, playTime };
    }

    // A strip ad with running text (written as its .mt file) and the given graphic record.
    StripAdFileView& addTextAd(const QString& name, const QString& text = "Buy now",
        const QString& graphic = "None", qint16 seconds = 1)
    {
        StripAdFileView view;
        view.records = 2;
        view.Layout.StripTop = 450;
        view.Layout.ScrollSpeed = 2;
        view.Layout.TextBoxHeight = 50;
        view.Layout.TextTop = 10;
        view.Layout.GraphicAlpha = 250;
        view.Layout.TextAlpha = 250;
        view.EndPoint = -400;
        view.BackColour = 1048592;
        view.HasGraphicRecord = true;
        view.GraphicFile = graphic;
        view.GraphicSeconds = seconds;
        if (!text.isEmpty()) writeRtf(name.left(name.size() - 3) + ".mt", text);
        files->ads[ad(name)] = view;
        return files->ads[ad(name)];
    }

    void writeRtf(const QString& name, const QString& text)
    {
        TempDrives::writeFile(data("ads/" + name),
            ("{\\rtf1\\ansi{\\fonttbl{\\f0\\fnil Arial;}}\\f0\\fs40 " + text + "\\par}").toLatin1());
    }

    // A picture file of `size`, by its extension's format.
    QString writePicture(const QString& relative, QSize size = QSize(100, 40))
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::red);
        const QString path = data(relative);
        QDir().mkpath(QFileInfo(path).path());
        image.save(path);
        return path;
    }

    // A Flash movie of `frames` frames at `rate` per second, stage width x
    // height pixels, with a ShowFrame tag for each of `shown` frames (all
    // when -1), then the End tag.
    static QByteArray swf(int width, int height, int frames, int rate = 25, int shown = -1)
    {
        QByteArray rect;
        quint64 bits = 0;
        int count = 0;
        auto put = [&](quint32 value, int n) {
            for (int i = n - 1; i >= 0; --i) {
                bits = (bits << 1) | ((value >> i) & 1);
                if (++count == 8) {
                    rect += char(bits & 0xff);
                    bits = 0;
                    count = 0;
                }
            }
        };
        put(16, 5);
        for (int v : { 0, width * 20, 0, height * 20 })
            put(quint32(v), 16);
        if (count) put(0, 8 - count);
        QByteArray body = rect + '\0' + char(rate) + char(frames & 0xff) + char(frames >> 8);
        for (int frame = 0; frame < (shown < 0 ? frames : shown); ++frame)
            body += QByteArray("\x40\x00", 2);
        body += QByteArray(2, '\0');
        QByteArray movie("FWS\x08", 4);
        const quint32 length = 8 + body.size();
        for (int i = 0; i < 4; ++i)
            movie += char((length >> (8 * i)) & 0xff);
        return movie + body;
    }

    // Plain lines of the day's scroll-ad log, once its writes are done.
    QStringList logLines() const
    {
        FileWriteQueue::drain();
        QDir dir(data("playLogs"));
        const QStringList logs = dir.entryList({ "ScrollAds-*.txt" });
        if (logs.isEmpty()) return {};
        return QString::fromLatin1(TempDrives::readFile(dir.filePath(logs.first())))
            .split("\r\n", Qt::SkipEmptyParts);
    }
    // The ad files of the log lines, in order.
    QStringList loggedAds() const
    {
        QStringList names;
        for (const QString& line : logLines())
            names << line.section(' ', 2);
        return names;
    }

    // The recorded player calls that name `layer` first, taken from the record.
    QStringList layerCalls(int layer)
    {
        QStringList picked;
        const QString mark = '(' + QString::number(layer) + ',';
        for (const QString& call : cadmer->takeCalls())
            if (call.contains(mark)) picked << call;
        return picked;
    }

    TempDrives drives;
    FakeAdFiles* files = nullptr;
    CadmerDouble* cadmer = nullptr;
    std::unique_ptr<frmPlay> window;
    ScrollBand* band = nullptr;
    QDateTime clock { QDate(2026, 3, 7), QTime(10, 15, 0) };
};
