/*
 * Checks reading and rewriting of INI-style settings files through Windows paths, with real files
 * in temporary drives. Each test builds its own drives, plants bytes on the local side, then goes
 * through the drive-letter path, so path lookup, decoding and section matching are exercised
 * together. Reads are judged by the returned length and the value passed in, writes by the exact
 * bytes left on disk. The later tests cover what surrounds the text: encoding marks, stray bytes,
 * permissions once a hash is stored, and logging of a file that cannot be read.
 */
#include "platform/ProfileFile.h"

#include "common/TempDrives.h"
#include "platform/SecretCode.h"
#include "support/LoggedLines.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {
// The section comes last so that it can default to "General"; the result is the number of
// characters put in `value`, 0 when there is nothing to give.
int get(
    const QString& path, const QString& key, int buffer, QString* value, const QString& section = "General")
{
    return ProfileFile::getString(path, section, key, buffer, value);
}
}

TEST(ProfileFile, ReadsWithWindowsMatchingAndCutsToBufferLessOne)
{
    TempDrives drives;
    // The same key stands in [Other], twice in [ general ] and in differing case, and one line
    // ends in a bare LF, so a match that is too strict or too loose gives a wrong value below.
    TempDrives::writeFile(drives.drive('C') + "/Data/pelr.ini",
        "; settings\r\n[Other]\r\nSCROLLTOP=1\r\n  [ general ]  \r\n  ScrollTop  =  380.5  "
        "\r\nDIRECTStart=2\n"
        "Empty=\r\nScrollTop=999\r\nName=Caf\xe9 Bar\r\nLong=0123456789\r\n[General]\r\nLate=1\r\n");
    // Folder and file name differ in case from those on disk, so the lookup has to ignore case
    // along the path too.
    const QString ini = "C:\\data\\PELR.INI";
    QString value = "untouched";
    // 380.5 is the first match in the section: neither the 1 under [Other] nor the later 999 may
    // win.
    EXPECT_EQ(get(ini, "SCROLLTOP", 8, &value), 5);
    EXPECT_EQ(value, "380.5");
    EXPECT_EQ(get(ini, " directstart ", 8, &value), 1);
    EXPECT_EQ(value, "2");
    // The length counts characters: the single byte E9 becomes one é, giving 8, where UTF-8 bytes
    // would give 9.
    EXPECT_EQ(get(ini, "Name", 48, &value), 8);
    EXPECT_EQ(value, QString::fromUtf8("Café Bar"));
    // A buffer of 5 leaves room for 4 characters, as Windows keeps one for the terminating null,
    // so 0123456789 is cut to 0123.
    EXPECT_EQ(get(ini, "Long", 5, &value), 4);
    EXPECT_EQ(value, "0123");
    // A folder deeper than a Windows path buffer holds is read whole.
    const QString deep = "D:\\" + QString(400, 'm');
    ASSERT_TRUE(ProfileFile::writeString(ini, "General", "VideoPath1", deep));
    EXPECT_EQ(get(ini, "VideoPath1", ProfileFile::WholeValue, &value), deep.size());
    EXPECT_EQ(value, deep);

    // Reset here so that the check at the end proves that none of the reads returning 0 touched
    // the caller's value, not even the one of an empty key.
    value = "untouched";
    EXPECT_EQ(get(ini, "Empty", 8, &value), 0);
    EXPECT_EQ(get(ini, "Missing", 8, &value), 0);
    EXPECT_EQ(get(ini, "SCROLLTOP", 8, &value, "Nowhere"), 0);
    EXPECT_EQ(get(ini, "Late", 8, &value), 0) << "only the first section of a name is read";
    EXPECT_EQ(get("C:\\data\\none.ini", "SCROLLTOP", 8, &value), 0);
    EXPECT_EQ(get("Q:\\data\\pelr.ini", "SCROLLTOP", 8, &value), 0);
    EXPECT_EQ(value, "untouched");
}

TEST(ProfileFile, WriteCreatesReplacesAndKeepsEveryOtherLine)
{
    TempDrives drives;
    const QString local = drives.drive('C') + "/Data/pelr.ini";
    const QString ini = "C:\\Data\\pelr.ini";
    QDir().mkpath(drives.drive('C') + "/Data");

    ASSERT_TRUE(ProfileFile::writeString(ini, "General", "SCROLLTOP", "450"));
    EXPECT_EQ(TempDrives::readFile(local), "[General]\r\nSCROLLTOP=450\r\n");

    // Bare LF endings, spaces around "=" and a blank line before the next section show what a
    // rewrite normalises and what it keeps.
    TempDrives::writeFile(
        local, "; kept comment\n[General]\nscrolltop = 1\nodd line\n\n[CustomLayout]\nA=1\n");
    ASSERT_TRUE(ProfileFile::writeString(ini, "general", "SCROLLTOP", "380.5"));
    ASSERT_TRUE(ProfileFile::writeString(ini, "GENERAL", "NowNextFont", QString::fromUtf8("Gill Sans é")));
    ASSERT_TRUE(ProfileFile::writeString(ini, "CustomLayout", "B", "2"));
    ASSERT_TRUE(ProfileFile::writeString(ini, "Live", "InWidth", "720"));
    // The replaced key keeps the file's own spelling but loses its spaces, a new key goes in
    // before the blank line that closes its section, and a missing section is added at the end.
    // Line ends all become CRLF.
    EXPECT_EQ(TempDrives::readFile(local),
        "; kept comment\r\n[General]\r\nscrolltop=380.5\r\nodd line\r\nNowNextFont=Gill Sans \xe9\r\n\r\n"
        "[CustomLayout]\r\nA=1\r\nB=2\r\n[Live]\r\nInWidth=720\r\n");
    EXPECT_TRUE(QDir(drives.drive('C') + "/Data").entryList(QDir::Files) == QStringList { "pelr.ini" })
        << "no temporary file is left behind";

    // A write creates a missing file but not a missing folder, and reports failure by its result.
    EXPECT_FALSE(ProfileFile::writeString("C:\\Missing\\pelr.ini", "General", "A", "1"));
    EXPECT_FALSE(ProfileFile::writeString("Q:\\pelr.ini", "General", "A", "1"));
}

TEST(ProfileFile, ManyKeysInOneRewriteGiveTheBytesOfOneWriteEach)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Data");
    // CLOCKTOP has to replace the existing clocktop, and new1 the New1 added earlier in the same
    // list, so a batch must see its own additions as separate writes would.
    const QByteArray start = "; kept\r\n[General]\r\nclocktop=1\r\n\r\n[Other]\r\nA=1\r\n";
    const QList<std::pair<QString, QString>> keys
        = { { "CLOCKTOP", "120" }, { "New1", "x" }, { "new1", "y" }, { "New2", "" } };
    // General is already in the file; Absent has to be created once and then take the remaining
    // keys.
    for (const QString& section : { QString("General"), QString("Absent") }) {
        TempDrives::writeFile(drives.drive('C') + "/Data/one.ini", start);
        TempDrives::writeFile(drives.drive('C') + "/Data/many.ini", start);
        for (const auto& [key, value] : keys)
            ASSERT_TRUE(ProfileFile::writeString("C:\\Data\\one.ini", section, key, value));
        ASSERT_TRUE(ProfileFile::writeStrings("C:\\Data\\many.ini", section, keys));
        EXPECT_EQ(TempDrives::readFile(drives.drive('C') + "/Data/many.ini"),
            TempDrives::readFile(drives.drive('C') + "/Data/one.ini"))
            << section.toStdString();
    }
    EXPECT_FALSE(ProfileFile::writeStrings("C:\\Missing\\pelr.ini", "General", keys));
}

// A file an editor saved as Unicode reads as the text it is, and a write
// keeps it in its encoding, mark and all.
TEST(ProfileFile, FilesSavedWithAByteOrderMarkReadAndStayInTheirEncoding)
{
    TempDrives drives;
    const QString text = QString::fromUtf8("[General]\r\nDIRECTSTART=1\r\ncatName1=Café Ελλάδα\r\n");
    const struct {
        const char* what;
        QByteArray mark;
        QStringConverter::Encoding encoding;
    } cases[] {
        { "UTF-16 LE", "\xFF\xFE", QStringConverter::Utf16LE },
        { "UTF-16 BE", "\xFE\xFF", QStringConverter::Utf16BE },
        { "UTF-8", "\xEF\xBB\xBF", QStringConverter::Utf8 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // QStringEncoder writes no byte order mark by default, so the mark is put in front by
        // hand.
        const auto encoded
            = [&](const QString& t) { return c.mark + QByteArray(QStringEncoder(c.encoding)(t)); };
        TempDrives::writeFile(drives.drive('C') + "/Data/pelr.ini", encoded(text));
        QString value;
        EXPECT_EQ(get("C:\\Data\\pelr.ini", "DIRECTSTART", 8, &value), 1);
        EXPECT_EQ(value, "1");
        // Four letters, a space and six Greek letters make 11 in all three encodings; the Greek
        // would not survive a detour through Windows-1252.
        EXPECT_EQ(get("C:\\Data\\pelr.ini", "catName1", 48, &value), 11);
        EXPECT_EQ(value, QString::fromUtf8("Café Ελλάδα"));

        ASSERT_TRUE(
            ProfileFile::writeString("C:\\Data\\pelr.ini", "General", "SCROLLTOP", QString::fromUtf8("4½0")));
        // Comparing whole files also shows that the mark is neither dropped nor written twice.
        EXPECT_EQ(TempDrives::readFile(drives.drive('C') + "/Data/pelr.ini"),
            encoded(text + QString::fromUtf8("SCROLLTOP=4½0\r\n")));
    }
    // Without a mark the text is Windows-1252, as the program writes a new file.
    TempDrives::writeFile(drives.drive('C') + "/Data/plain.ini", "[General]\r\nName=Caf\xe9\r\n");
    ASSERT_TRUE(
        ProfileFile::writeString("C:\\Data\\plain.ini", "General", "Town", QString::fromUtf8("Zürich")));
    EXPECT_EQ(TempDrives::readFile(drives.drive('C') + "/Data/plain.ini"),
        "[General]\r\nName=Caf\xe9\r\nTown=Z\xfcrich\r\n");
}

// Random bytes inside a file: a line of them that starts with "[" opens no
// section, so the keys after it still count.
TEST(ProfileFile, RandomBytesInsideAFileLeaveItsKeysReadable)
{
    TempDrives drives;
    TempDrives::writeFile(drives.drive('C') + "/Data/pelr.ini",
        "[General]\r\nSCROLLTOP=300\r\n\x8e\x01\xff\n[\x03\xb7\x10]\r\n\x7f\x05\r\nDIRECTSTART=1\r\n"
        "[Other]\r\nRefHz=60\r\n");
    QString value;
    // The 3 is the length of "300", not a value; the same holds for the results below.
    EXPECT_EQ(get("C:\\Data\\pelr.ini", "SCROLLTOP", 8, &value), 3);
    EXPECT_EQ(get("C:\\Data\\pelr.ini", "DIRECTSTART", 8, &value), 1);
    EXPECT_EQ(get("C:\\Data\\pelr.ini", "RefHz", 8, &value), 0) << "a section of text still opens";
    EXPECT_EQ(get("C:\\Data\\pelr.ini", "RefHz", 8, &value, "Other"), 2);
}

TEST(ProfileFile, AFileThatHoldsAHashIsItsOwnersAlone)
{
    TempDrives drives;
    QDir().mkpath(drives.drive('C') + "/Data");
    const QFileDevice::Permissions others
        = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
    const QString hash = SecretCode::hash(1234);

    // Created with the hash in it.
    const QString fresh = drives.drive('C') + "/Data/fresh.ini";
    ASSERT_TRUE(ProfileFile::writeString("C:\\Data\\fresh.ini", "General", "SecretPhoneCode", hash));
    EXPECT_EQ(QFile::permissions(fresh) & others, 0);

    // An open file that is given a sealed password, and keeps it sealed on later writes.
    const QString open = drives.drive('C') + "/Data/pelr.ini";
    TempDrives::writeFile(open, "[General]\r\nStreamTestPassword=secret\r\n");
    // Opened to others explicitly, since the umask may already have closed the file and the check
    // after the write would then prove nothing.
    QFile::setPermissions(open, QFile::permissions(open) | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    ASSERT_TRUE(ProfileFile::writeString(
        "C:\\Data\\pelr.ini", "General", "StreamTestPassword", SecretCode::hashText("secret")));
    EXPECT_EQ(QFile::permissions(open) & others, 0);
    // This write does not touch the hash, yet the file still holds it, so the rewritten file must
    // not fall back to wider permissions.
    ASSERT_TRUE(ProfileFile::writeString("C:\\Data\\pelr.ini", "General", "SCROLLTOP", "450"));
    EXPECT_EQ(QFile::permissions(open) & others, 0);
    EXPECT_TRUE(QFile::permissions(open) & QFileDevice::ReadOwner);
}

// A settings file that is there but cannot be read reads as a missing one,
// and is reported with its path, once.
TEST(ProfileFile, AnUnreadableFileIsLoggedOnce)
{
    TempDrives drives;
    // A folder exists but cannot be read as a file, even by the superuser, whom permission bits
    // would not stop.
    QDir().mkpath(drives.drive('C') + "/Pellior3/pelr.ini"); // a folder in the file's place
    const LoggedLines log;
    QString value = "old";
    EXPECT_EQ(get("C:\\Pellior3\\pelr.ini", "ScrollTop", 10, &value), 0);
    EXPECT_EQ(get("C:\\Pellior3\\pelr.ini", "NowTextSize", 10, &value), 0);
    EXPECT_EQ(log.with("C:\\Pellior3\\pelr.ini").size(), 1) << log.all().join('\n').toStdString();
    // A missing file is an ordinary case: it gives the same 0 but leaves no line in the log.
    EXPECT_EQ(get("C:\\Pellior3\\none.ini", "ScrollTop", 10, &value), 0);
    EXPECT_TRUE(log.with("none.ini").isEmpty());
}
