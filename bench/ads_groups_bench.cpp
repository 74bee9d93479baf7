// Ad groups: a 500-entry group read into the group builder and saved again,
// and "Validate Ads" over a 200-ad group whose ads each name three graphics.
#include "ads/AdGroupFile.h"
#include "ads/AdsRegistration.h"
#include "ads/StripAdFile.h"
#include "ads/frmMakeScript.h"
#include "ads/frmScriptsForEdit.h"
#include "common/NewsEdition.h"
#include "common/TempDrives.h"
#include "core/Forms.h"
#include "core/StartUp.h"
#include "platform/MessageSink.h"
#include "schedule/FolderOpener.h"

#include <QDir>
#include <QLabel>
#include <benchmark/benchmark.h>

namespace {

struct GroupMachine {
    TempDrives drives;
    GroupMachine()
    {
        StartUp::resetShared();
        useNewsEdition(drives.programDir());
        Startup.BuildYear = "2024";
        for (const char* folder : { "ads", "scripts", "images" })
            QDir().mkpath(drives.drive('C') + "/Pellior3/" + folder);
        registerAdsAtStartUp();
        FolderOpener::setHandler([](const QString&) {});
    }
    ~GroupMachine() { Forms::unloadAll(); }

    static void writeGroup(const QString& name, int entries, const QString& adPrefix)
    {
        QList<AdGroupEntry> all;
        for (int i = 0; i < entries; ++i) {
            AdGroupEntry e;
            e.AdFile = adPrefix + QString::number(i) + ".ad";
            e.FromDate = "01-Jan-2021";
            e.ToDate = "31-Dec-2030";
            e.FromTime = "0001";
            e.PlayTime = i % 10 ? QString() : QStringLiteral("10:00:00");
            e.Advertiser = "Advertiser " + QString::number(i);
            e.Billed = 1000 + i;
            e.Remark = "remark";
            all << e;
        }
        AdGroupFile::write("C:\\Pellior3\\scripts\\" + name, all);
    }
    static frmScriptsForEdit* chooser(const QString& group)
    {
        auto* w = Forms::load<frmScriptsForEdit>("frmScriptsForEdit");
        w->Label4->setText(group);
        return w;
    }
};

void BM_OpenAndSaveA500EntryGroup(benchmark::State& state)
{
    GroupMachine machine;
    GroupMachine::writeGroup("Big.sc", 500, "Ad");
    frmScriptsForEdit* w = GroupMachine::chooser("Big.sc");
    w->GetVarsFromSeq();
    auto* b = Forms::find<frmMakeScript>("frmMakeScript");
    b->lblSeqFile->setText("Big");
    for (auto _ : state) {
        w->GetVarsFromSeq();
        benchmark::DoNotOptimize(b->SaveSeq());
    }
}
BENCHMARK(BM_OpenAndSaveA500EntryGroup)->Unit(benchmark::kMillisecond);

void BM_ValidateA200AdGroup(benchmark::State& state)
{
    GroupMachine machine;
    const QString data = machine.drives.drive('C') + "/Pellior3/";
    for (int g = 0; g < 3; ++g)
        TempDrives::writeFile(data + "images/g" + QString::number(g) + ".jpg", "x");
    for (int i = 0; i < 200; ++i)
        StripAdFile::write("C:\\Pellior3\\ads\\Ad" + QString::number(i) + ".ad",
            AdRecord { 10, QString(120, ' '), -300, 0, 0 },
            { { 0, "g0.jpg", 0, 5 }, { 1, "g1.jpg", 0, 5 }, { 2, "g2.jpg", 0, 5 } });
    GroupMachine::writeGroup("Ads.sc", 200, "Ad");
    frmScriptsForEdit* w = GroupMachine::chooser("Ads.sc");
    w->GetVarsFromSeq();
    auto* b = Forms::find<frmMakeScript>("frmMakeScript");
    for (auto _ : state) {
        b->Command4_Click();
        MessageSink::clear();
    }
}
BENCHMARK(BM_ValidateA200AdGroup)->Unit(benchmark::kMillisecond);

}
