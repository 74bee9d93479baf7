// A data folder that refuses writes (mounted read-only) while a session is
// on air: the operator is told once, through the program's message path (the
// shared message dialog), however many files the session goes on writing.
// The whole program on the real player; skipped where nothing can be mounted.
#include "ProgramFixture.h"
#include "platform/MessageSink.h"
#include "support/ServeUntil.h"

#include <QFile>
#include <cerrno>
#include <cstring>
#include <sys/mount.h>

namespace {

// The folder mounted read-only over itself while it lives.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const QString& folder)
        : m_folder(QFile::encodeName(folder))
    {
        m_mounted = ::mount(m_folder.constData(), m_folder.constData(), nullptr, MS_BIND, nullptr) == 0;
        if (m_mounted
            && ::mount(nullptr, m_folder.constData(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr)
                != 0) {
            ::umount2(m_folder.constData(), MNT_DETACH);
            m_mounted = false;
        }
        if (!m_mounted)
            m_why = QStringLiteral("cannot mount a folder read-only here: %1").arg(std::strerror(errno));
    }
    ~ReadOnlyFolder()
    {
        if (m_mounted) ::umount2(m_folder.constData(), MNT_DETACH);
    }
    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }

private:
    QByteArray m_folder;
    bool m_mounted = false;
    QString m_why;
};

class ReadOnlyDataDrive : public ProgramFixture { };

}

TEST_F(ReadOnlyDataDrive, TheOperatorIsToldOnce)
{
    queue({ { "one.mp4", 1 }, { "two.mp4", 1 }, { "three.mp4", 1 }, { "four.mp4", 8 } });
    startPlay();
    ReadOnlyFolder readOnly(data(""));
    if (!readOnly.mounted()) {
        stop();
        GTEST_SKIP() << readOnly.why().toStdString();
    }
    const auto told = [] { return MessageSink::shown().filter("refuses writes").size(); };
    EXPECT_TRUE(serveUntil([&] { return told() > 0; }, 10000))
        << MessageSink::shown().join('\n').toStdString();
    // Entry changes, play points and logs go on being refused meanwhile.
    serveUntil([] { return false; }, 4000);
    EXPECT_EQ(told(), 1) << MessageSink::shown().join('\n').toStdString();
    EXPECT_TRUE(MessageSink::shown().filter("refuses writes").value(0).startsWith("The drive of "));
    stop();
}
