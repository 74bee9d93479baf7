// A damaged settings file at start gives way to the last one that loaded
// whole, kept beside it; the operator is told and the log names the file.
#include "SettingsFixture.h"
#include "core/SettingsLoader.h"
#include "support/LoggedLines.h"
#include "support/NoiseBytes.h"

#include <QFileInfo>

namespace {

struct Damage {
    const char* what;
    QByteArray bytes;
};

const QByteArray good = "[General]\r\nDIRECTSTART=1\r\nSCROLLTOP=300\r\n";

QList<Damage> damages()
{
    return {
        { "random bytes", noiseBytes(5000) },
        { "empty", {} },
        { "5 MB", "[General]\r\nDIRECTSTART=1\r\n" + QByteArray(5 << 20, 'x') },
        { "zeros after the first key", "[General]\r\nDIRECTSTART=1\r\n" + QByteArray(4096, '\0') },
        { "keys outside any section", "DIRECTSTART=1\r\nSCROLLTOP=300\r\n" },
    };
}

}

class SettingsFallback : public SettingsFixture {
protected:
    // A data folder of its own for each case: the log names each damaged file once a run.
    QString useDataFolder(const QString& name)
    {
        App.DataFolder = "C:\\" + name;
        Settings = SettingsStore {};
        Settings.playout.DisplayUnitNumber = 1;
        MessageSink::clear();
        const QString local = drives.drive('C') + "/" + name;
        QDir().mkpath(local);
        return local + "/pelr.ini";
    }
};

TEST_F(SettingsFallback, ADamagedFileGivesWayToTheLastOneThatLoadedWhole)
{
    int n = 0;
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.what);
        const QString ini = useDataFolder(QStringLiteral("Restored%1").arg(++n));
        TempDrives::writeFile(ini, good);
        SettingsLoader::Readini();
        EXPECT_EQ(MessageSink::shown(), QStringList {});
        EXPECT_EQ(TempDrives::readFile(ini + ".lastgood"), good);

        TempDrives::writeFile(ini, damage.bytes);
        useDataFolder(QStringLiteral("Restored%1").arg(n));
        LoggedLines log;
        SettingsLoader::Readini();
        EXPECT_EQ(Settings.playout.DIRECTSTART, 1);
        EXPECT_EQ(Settings.scroll.SCROLLTOP, 300);
        const QString path = App.DataFolder + "\\pelr.ini";
        EXPECT_EQ(MessageSink::shown(),
            QStringList { "The settings file " + path
                + " is damaged: the last settings that loaded whole are used again." });
        EXPECT_EQ(log.with("Damaged file " + path).size(), 1) << log.all().join('\n').toStdString();
        EXPECT_EQ(TempDrives::readFile(ini), good);
        EXPECT_EQ(TempDrives::readFile(ini + ".damaged"), damage.bytes);
        EXPECT_EQ(CurrentIniPath, path);
    }
}

TEST_F(SettingsFallback, TheCopyFollowsTheLastFileThatLoadedWhole)
{
    // The custom layouts alone are settings too.
    const QString layouts = useDataFolder("LayoutsOnly");
    TempDrives::writeFile(layouts, "[CustomLayout]\r\nL1=0\r\n");
    SettingsLoader::Readini();
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    EXPECT_EQ(TempDrives::readFile(layouts + ".lastgood"), "[CustomLayout]\r\nL1=0\r\n");

    const QString ini = useDataFolder("Followed");
    TempDrives::writeFile(ini, good);
    SettingsLoader::Readini();
    ASSERT_TRUE(SettingsFile::writeSetting("DIRECTSTART", Settings.playout.DIRECTSTART, quint8(0)));
    EXPECT_EQ(TempDrives::readFile(ini + ".lastgood"), good) << "kept as it loaded";
    EXPECT_EQ(QFileInfo(ini + ".lastgood").permissions() & (QFile::ReadGroup | QFile::ReadOther), 0)
        << "the program's alone";

    SettingsLoader::Readini();
    EXPECT_EQ(TempDrives::readFile(ini + ".lastgood"), TempDrives::readFile(ini));
    TempDrives::writeFile(ini, noiseBytes(300));
    useDataFolder("Followed");
    SettingsLoader::Readini();
    EXPECT_EQ(Settings.playout.DIRECTSTART, 0);
    EXPECT_EQ(Settings.scroll.SCROLLTOP, 300);
}

TEST_F(SettingsFallback, WithoutAWholeCopyTheOperatorIsToldAndTheDefaultsApply)
{
    int n = 0;
    for (const Damage& damage : damages()) {
        SCOPED_TRACE(damage.what);
        const QString ini = useDataFolder(QStringLiteral("Alone%1").arg(++n));
        TempDrives::writeFile(ini, damage.bytes);
        TempDrives::writeFile(ini + ".lastgood", noiseBytes(100));
        LoggedLines log;
        SettingsLoader::Readini();
        const QString path = App.DataFolder + "\\pelr.ini";
        EXPECT_EQ(MessageSink::shown(),
            QStringList { "The settings file " + path
                + " is damaged: settings that cannot be read from it take their defaults." });
        EXPECT_EQ(log.with("Damaged file " + path).size(), 1) << log.all().join('\n').toStdString();
        EXPECT_EQ(Settings.scroll.SCROLLTOP, 450);
        EXPECT_EQ(Settings.playout.RefHz, 50) << "the load runs to its end";
    }
}

TEST_F(SettingsFallback, AFileTooLargeToReadIsSetAsideSoThatSettingsCanBeSavedAgain)
{
    const QString ini = useDataFolder("Large");
    const QByteArray large = "[General]\r\nDIRECTSTART=1\r\n" + QByteArray(5 << 20, 'x');
    TempDrives::writeFile(ini, large);
    SettingsLoader::Readini();
    EXPECT_EQ(MessageSink::shown().size(), 1) << MessageSink::shown().join('|').toStdString();
    EXPECT_FALSE(QFileInfo::exists(ini));
    EXPECT_EQ(TempDrives::readFile(ini + ".damaged"), large);
    EXPECT_TRUE(SettingsFile::writeSetting("DIRECTSTART", Settings.playout.DIRECTSTART, quint8(1)));
    EXPECT_EQ(TempDrives::readFile(ini), "[General]\r\nDIRECTSTART=1\r\n");
}
