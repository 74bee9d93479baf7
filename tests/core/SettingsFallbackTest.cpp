// A damaged settings file at start gives way to the last one that loaded
// whole, kept beside it; the operator is told and the log names the file.
#include "SettingsFixture.h"
#include "core/SettingsLoader.h"
#include "platform/ProfileFile.h"
#include "platform/ProfileText.h"
#include "platform/SecretCode.h"
#include "support/LoggedLines.h"
#include "support/NoiseBytes.h"

#include <QDir>
#include <QFileInfo>
#include <QStringEncoder>
#include <functional>
#include <sys/stat.h>

namespace {

struct Damage {
    const char* what;
    QByteArray bytes;
    quint8 readableDirectStart; // what still reads of it without a copy
};

const QByteArray good = "[General]\r\nDIRECTSTART=1\r\nSCROLLTOP=300\r\n";

QList<Damage> damages()
{
    // Random bytes, one of their lines starting as a section would.
    const QByteArray noise = noiseBytes(3000) + "\n[\x01\xfe\x02]\r\n" + noiseBytes(3000);
    return {
        { "random bytes", noiseBytes(5000), 0 },
        { "empty", {}, 0 },
        { "5 MB", "[General]\r\nDIRECTSTART=1\r\n" + QByteArray(5 << 20, 'x'), 1 },
        { "zeros after the first key", "[General]\r\nDIRECTSTART=1\r\n" + QByteArray(4096, '\0'), 1 },
        { "keys outside any section", "DIRECTSTART=1\r\nSCROLLTOP=300\r\n", 0 },
        { "random bytes before a key", "[General]\r\n" + noise + "\r\nDIRECTSTART=1\r\n", 1 },
        { "cut to 30 bytes, inside its last line", good.first(30), 1 },
    };
}

// What the operator is told of a damaged file, named by the program's path `path`.
QString damagedMessage(const QString& path, const QString& outcome, bool keptBeside)
{
    return "The settings file " + path + " is damaged: " + outcome
        + (keptBeside ? " The damaged file is kept as " + path + ".damaged." : "");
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
            QStringList {
                damagedMessage(path, "the last settings that loaded whole are used again.", true) });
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
        // Alone, an empty file is a new one (AFileOfNoKeyYetIsWhole).
        if (damage.bytes.isEmpty()) continue;
        const QString ini = useDataFolder(QStringLiteral("Alone%1").arg(++n));
        TempDrives::writeFile(ini, damage.bytes);
        TempDrives::writeFile(ini + ".lastgood", noiseBytes(100));
        LoggedLines log;
        SettingsLoader::Readini();
        const QString path = App.DataFolder + "\\pelr.ini";
        const bool tooLarge = damage.bytes.size() > (1 << 20);
        EXPECT_EQ(MessageSink::shown(),
            QStringList { damagedMessage(
                path, "settings that cannot be read from it take their defaults.", tooLarge) });
        EXPECT_EQ(log.with("Damaged file " + path).size(), 1) << log.all().join('\n').toStdString();
        EXPECT_EQ(Settings.playout.DIRECTSTART, damage.readableDirectStart) << "its readable keys count";
        EXPECT_EQ(Settings.scroll.SCROLLTOP, 450);
        EXPECT_EQ(Settings.playout.RefHz, 50) << "the load runs to its end";
    }
}

// Whatever stands at the file's name in the place of a plain file is set
// aside and named once; the copy takes its place, or without one the
// defaults apply and the next save makes the file anew.
TEST_F(SettingsFallback, WhatIsNoPlainFileIsSetAside)
{
    const struct {
        const char* what;
        std::function<bool(const QString&)> plant;
    } plants[] = {
        { "a FIFO",
            [](const QString& local) { return ::mkfifo(QFile::encodeName(local).constData(), 0600) == 0; } },
        { "a link to /dev/zero", [](const QString& local) { return QFile::link("/dev/zero", local); } },
        { "a folder", [](const QString& local) { return QDir().mkdir(local); } },
    };
    int n = 0;
    for (const auto& plant : plants) {
        for (const bool withCopy : { true, false }) {
            SCOPED_TRACE(std::string(plant.what) + (withCopy ? ", with a copy" : ", alone"));
            const QString ini = useDataFolder(QStringLiteral("Planted%1").arg(++n));
            if (withCopy) TempDrives::writeFile(ini + ".lastgood", good);
            ASSERT_TRUE(plant.plant(ini));
            LoggedLines log;
            SettingsLoader::Readini();
            const QString path = App.DataFolder + "\\pelr.ini";
            EXPECT_EQ(log.with("Damaged file " + path).size(), 1) << log.all().join('\n').toStdString();
            EXPECT_EQ(MessageSink::shown().size(), 1) << MessageSink::shown().join('|').toStdString();
            EXPECT_EQ(Settings.playout.DIRECTSTART, withCopy ? 1 : 0);
            EXPECT_EQ(TempDrives::readFile(ini), withCopy ? good : QByteArray());
            EXPECT_TRUE(QFileInfo(ini + ".damaged").exists() || QFileInfo(ini + ".damaged").isSymLink());
            if (!withCopy) {
                EXPECT_FALSE(QFileInfo(ini).exists() || QFileInfo(ini).isSymLink());
                EXPECT_TRUE(
                    SettingsFile::writeSetting("DIRECTSTART", Settings.playout.DIRECTSTART, quint8(1)));
                EXPECT_EQ(TempDrives::readFile(ini), "[General]\r\nDIRECTSTART=1\r\n");
            }
        }
    }
}

// A file with no key yet, as a new install or an editor leaves it, is no
// damaged one; beside a last good copy with keys it is one cut short.
TEST_F(SettingsFallback, AFileOfNoKeyYetIsWhole)
{
    int n = 0;
    for (const QByteArray& file : { QByteArray(), QByteArray("[General]\r\n") }) {
        SCOPED_TRACE(file.constData());
        const QString ini = useDataFolder(QStringLiteral("New%1").arg(++n));
        TempDrives::writeFile(ini, file);
        LoggedLines log;
        SettingsLoader::Readini();
        EXPECT_EQ(MessageSink::shown(), QStringList {});
        EXPECT_EQ(log.with("Damaged file").size(), 0) << log.all().join('\n').toStdString();
        EXPECT_EQ(TempDrives::readFile(ini + ".lastgood"), file);

        TempDrives::writeFile(ini + ".lastgood", good);
        useDataFolder(QStringLiteral("New%1").arg(n));
        SettingsLoader::Readini();
        EXPECT_EQ(MessageSink::shown().size(), 1);
        EXPECT_EQ(Settings.scroll.SCROLLTOP, 300);
    }
}

// A file cut at a line's end reads whole by itself; beside its last good copy
// it is the copy's first lines and fewer, and gives way to it. The program's
// own saves (a value made shorter, a key added) and files edited by hand that
// end their lines stay whole, and the copy follows them.
TEST_F(SettingsFallback, AFileCutAtALineEndGivesWayToItsCopyAndTheProgramsSavesDoNot)
{
    const QByteArray kept = good + "RefHz=25\r\n[CustomLayout]\r\nL1=0\r\n";
    const struct {
        const char* what;
        QByteArray loaded; // the file that loaded whole before
        QByteArray file;
        bool damaged;
    } cases[] = {
        { "cut inside a section", kept, good, true },
        { "cut at a section's end", kept, good + "RefHz=25\r\n", true },
        { "cut after a section's name", kept, good + "RefHz=25\r\n[CustomLayout]\r\n", true },
        { "cut between a line's CR and LF", kept, kept.chopped(1), true },
        { "a key removed by hand", kept, good + "[CustomLayout]\r\nL1=0\r\n", false },
        { "edited by hand with bare line feeds", kept, "[General]\n DIRECTSTART = 1\nSCROLLTOP=300\n",
            false },
        { "only blank lines after the last key gone", kept + "\r\n \r\n", kept, false },
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString ini = useDataFolder(QStringLiteral("Cut%1").arg(++n));
        TempDrives::writeFile(ini, c.loaded);
        SettingsLoader::Readini();
        const QByteArray copy = TempDrives::readFile(ini + ".lastgood");
        ASSERT_EQ(copy, c.loaded);
        TempDrives::writeFile(ini, c.file);
        useDataFolder(QStringLiteral("Cut%1").arg(n));
        SettingsLoader::Readini();
        EXPECT_EQ(Settings.playout.DIRECTSTART, 1);
        EXPECT_EQ(Settings.scroll.SCROLLTOP, 300);
        EXPECT_EQ(TempDrives::readFile(ini + ".lastgood"), c.damaged ? copy : c.file);
        EXPECT_EQ(TempDrives::readFile(ini), c.damaged ? copy : c.file);
        EXPECT_EQ(MessageSink::shown().size(), c.damaged ? 1 : 0)
            << MessageSink::shown().join('|').toStdString();
    }

    // The program's own saves: the last value made shorter, a key added at the end.
    const QString ini = useDataFolder("Saved");
    TempDrives::writeFile(ini, good);
    SettingsLoader::Readini();
    ASSERT_TRUE(SettingsFile::writeSetting("SCROLLTOP", Settings.scroll.SCROLLTOP, qint16(30)));
    SettingsLoader::Readini();
    EXPECT_EQ(TempDrives::readFile(ini + ".lastgood"), "[General]\r\nDIRECTSTART=1\r\nSCROLLTOP=30\r\n");
    ASSERT_TRUE(SettingsFile::writeSetting("SCROLLTOP", Settings.scroll.SCROLLTOP, qint16(300)));
    ASSERT_TRUE(SettingsFile::writeSetting("RefHz", Settings.playout.RefHz, qint16(25)));
    SettingsLoader::Readini();
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    EXPECT_EQ(TempDrives::readFile(ini + ".lastgood"), good + "RefHz=25\r\n");
}

// An editor's Unicode file is no damaged one: it loads and is kept as it is.
TEST_F(SettingsFallback, AFileSavedAsUnicodeLoadsWholeAndIsKept)
{
    const QString text = QString::fromLatin1(good);
    const QByteArray files[] {
        "\xFF\xFE" + QByteArray(QStringEncoder(QStringConverter::Utf16LE)(text)),
        "\xFE\xFF" + QByteArray(QStringEncoder(QStringConverter::Utf16BE)(text)),
        "\xEF\xBB\xBF" + good,
    };
    int n = 0;
    for (const QByteArray& file : files) {
        SCOPED_TRACE(n);
        const QString ini = useDataFolder(QStringLiteral("Unicode%1").arg(++n));
        TempDrives::writeFile(ini, file);
        SettingsLoader::Readini();
        EXPECT_EQ(MessageSink::shown(), QStringList {});
        EXPECT_EQ(Settings.playout.DIRECTSTART, 1);
        EXPECT_EQ(Settings.scroll.SCROLLTOP, 300);
        EXPECT_EQ(TempDrives::readFile(ini + ".lastgood"), file);
    }
}

// A code and a password written in the clear by hand: no copy beside the
// file holds them so, the copy of a damaged file no more than the last good one.
TEST_F(SettingsFallback, EveryCopyHoldsTheSecretsSealed)
{
    const QByteArray clear = "[General]\r\nDIRECTSTART=1\r\nSecretPhoneCode=0012345\r\n"
                             "streamtestpassword = open sesame\r\n";
    const auto holdsClear
        = [](const QByteArray& bytes) { return bytes.contains("12345") || bytes.contains("open sesame"); };
    const QString ini = useDataFolder("Secrets");
    TempDrives::writeFile(ini, clear);
    SettingsLoader::Readini();
    const QByteArray copy = TempDrives::readFile(ini + ".lastgood");
    EXPECT_FALSE(holdsClear(copy)) << copy.constData();
    QString code;
    QString password;
    ProfileFile::getString(App.DataFolder + "\\pelr.ini.lastgood", "General", "SecretPhoneCode", 200, &code);
    ProfileFile::getString(
        App.DataFolder + "\\pelr.ini.lastgood", "General", "StreamTestPassword", 200, &password);
    EXPECT_TRUE(SecretCode::matches(code, 12345)) << code.toStdString();
    EXPECT_TRUE(SecretCode::matchesText(password, "open sesame")) << password.toStdString();

    TempDrives::writeFile(ini, clear + noiseBytes(2000));
    useDataFolder("Secrets");
    SettingsLoader::Readini();
    const QByteArray damaged = TempDrives::readFile(ini + ".damaged");
    const QByteArray noise = noiseBytes(2000);
    const qsizetype lineEnd = noise.indexOf('\n');
    EXPECT_TRUE(damaged.contains(noise.sliced(lineEnd + 1, noise.indexOf('\n', lineEnd + 1) - lineEnd - 2)))
        << "the damage is kept";
    EXPECT_FALSE(holdsClear(damaged)) << damaged.first(200).constData();
    EXPECT_EQ(QFileInfo(ini + ".damaged").permissions() & (QFile::ReadGroup | QFile::ReadOther), 0);
    EXPECT_TRUE(SecretCode::matches(Settings.playout.SecretPhoneCode, 12345));
}

// A file over the bound, in each encoding, with a code in its first megabyte
// and a password past it, both in the clear: what takes its place and the
// damaged copy hold them sealed and are the program's alone; the replacement
// stays under the bound, so that later starts find it whole.
TEST_F(SettingsFallback, AFileOverTheBoundIsSetAsideOnceWithItsSecretsSealed)
{
    QString text = "[General]\r\nSecretPhoneCode=7654321\r\n";
    for (int n = 0; text.size() < (3 << 19); ++n)
        text += QStringLiteral("Pad%1=").arg(n) + QString(60, u'\u00e9') + "\r\n";
    text += "StreamTestPassword=open sesame\r\n" + text.last(2000);
    const auto encoded = [&](QStringConverter::Encoding encoding, const char* mark) {
        return QByteArray(mark) + QByteArray(QStringEncoder(encoding)(text));
    };
    const struct {
        const char* what;
        QByteArray file;
    } files[] = {
        { "Windows-1252", text.toLatin1() },
        { "UTF-8", encoded(QStringConverter::Utf8, "\xEF\xBB\xBF") },
        { "UTF-16LE", encoded(QStringConverter::Utf16LE, "\xFF\xFE") },
        { "UTF-16BE", encoded(QStringConverter::Utf16BE, "\xFE\xFF") },
    };
    const auto ownerOnly = [](const QString& file) {
        return (QFileInfo(file).permissions() & (QFile::ReadGroup | QFile::ReadOther)) == 0;
    };
    int n = 0;
    for (const auto& f : files) {
        SCOPED_TRACE(f.what);
        const QString ini = useDataFolder(QStringLiteral("Bound%1").arg(++n));
        TempDrives::writeFile(ini, f.file);
        for (int start = 0; start < 3; ++start) {
            useDataFolder(QStringLiteral("Bound%1").arg(n));
            SettingsLoader::Readini();
        }
        EXPECT_TRUE(SecretCode::matches(Settings.playout.SecretPhoneCode, 7654321));
        EXPECT_EQ(QDir(QFileInfo(ini).path()).entryList({ "pelr.ini.damaged*" }),
            QStringList { "pelr.ini.damaged" });
        const QByteArray replacement = TempDrives::readFile(ini);
        EXPECT_LT(replacement.size(), 1 << 20);
        EXPECT_EQ(TempDrives::readFile(ini + ".lastgood"), replacement);

        const ProfileText damaged = ProfileText::decode(TempDrives::readFile(ini + ".damaged"));
        const QStringList lines = ProfileText::decode(f.file).lines;
        ASSERT_EQ(damaged.lines.size(), lines.size());
        const qsizetype password = lines.indexOf("StreamTestPassword=open sesame");
        EXPECT_TRUE(SecretCode::matchesText(damaged.lines[password].mid(19), "open sesame"))
            << damaged.lines[password].toStdString();
        EXPECT_TRUE(SecretCode::matches(damaged.lines[1].mid(16), 7654321));
        EXPECT_EQ(damaged.lines.mid(2, password - 2), lines.mid(2, password - 2));
        EXPECT_EQ(damaged.lines.mid(password + 1), lines.mid(password + 1));
        for (const QString& file : { ini, ini + ".lastgood", ini + ".damaged" })
            EXPECT_TRUE(ownerOnly(file)) << file.toStdString();
    }
}

// What still reads of it takes its place: the next start finds it whole.
TEST_F(SettingsFallback, AFileTooLargeToReadIsSetAsideSoThatSettingsCanBeSavedAgain)
{
    const QString ini = useDataFolder("Large");
    const QByteArray large = "[General]\r\nDIRECTSTART=1\r\n" + QByteArray(5 << 20, 'x');
    TempDrives::writeFile(ini, large);
    SettingsLoader::Readini();
    EXPECT_EQ(MessageSink::shown().size(), 1) << MessageSink::shown().join('|').toStdString();
    EXPECT_EQ(TempDrives::readFile(ini), "[General]\r\nDIRECTSTART=1\r\n");
    EXPECT_EQ(TempDrives::readFile(ini + ".damaged"), large);
    EXPECT_TRUE(SettingsFile::writeSetting("SCROLLTOP", Settings.scroll.SCROLLTOP, qint16(300)));
    EXPECT_EQ(TempDrives::readFile(ini), "[General]\r\nDIRECTSTART=1\r\nSCROLLTOP=300\r\n");
    useDataFolder("Large");
    SettingsLoader::Readini();
    EXPECT_EQ(MessageSink::shown(), QStringList {});
    EXPECT_EQ(TempDrives::readFile(ini + ".lastgood"), TempDrives::readFile(ini));

    // Nothing of it reads: it goes, and the first save makes it anew.
    const QString noise = useDataFolder("LargeNoise");
    TempDrives::writeFile(noise, noiseBytes(3 << 20));
    SettingsLoader::Readini();
    EXPECT_FALSE(QFileInfo::exists(noise));
    EXPECT_EQ(TempDrives::readFile(noise + ".damaged"), noiseBytes(3 << 20));
    EXPECT_TRUE(SettingsFile::writeSetting("DIRECTSTART", Settings.playout.DIRECTSTART, quint8(1)));
    EXPECT_EQ(TempDrives::readFile(noise), "[General]\r\nDIRECTSTART=1\r\n");
}
