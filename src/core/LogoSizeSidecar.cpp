#include "LogoSizeSidecar.h"

#include "platform/ProfileFile.h"
#include "platform/TextHelpers.h"
#include "platform/VbValue.h"

namespace {

const QString General = QStringLiteral("General");
// Seven characters and the terminating NUL.
constexpr int KeyBuffer = 8;

// The stored number as a usable size, or `stored` when there is none.
qint32 sizeOr(const QString& logoFile, const QString& key, qint32 stored)
{
    QString text;
    if (!LogoSizeSidecar::read(logoFile, key, text)) return stored;
    const double value = Vb::wholeWithin(text, 0, 32768);
    return value > 0 && value <= 32767 ? qint32(value) : stored;
}

}

QString LogoSizeSidecar::pathOf(const QString& logoFile) { return logoFile + QStringLiteral(".set"); }

bool LogoSizeSidecar::read(const QString& logoFile, const QString& key, QString& text)
{
    QString value;
    if (ProfileFile::getString(pathOf(logoFile), General, key, KeyBuffer, &value) == 0) return false;
    const QString cleaned = SharedHelpers::CleanApiString(value);
    if (cleaned.isEmpty()) return false;
    text = cleaned;
    return true;
}

bool LogoSizeSidecar::write(const QString& logoFile, const QString& height, const QString& width)
{
    const QString sidecar = pathOf(logoFile);
    return ProfileFile::writeString(sidecar, General, QStringLiteral("Height"), height)
        && ProfileFile::writeString(sidecar, General, QStringLiteral("Width"), width);
}

QSize LogoSizeSidecar::flashLogoSize(const QString& logoFile, qint32 storedHeight, qint32 storedWidth)
{
    return QSize(sizeOr(logoFile, QStringLiteral("Width"), storedWidth),
        sizeOr(logoFile, QStringLiteral("Height"), storedHeight));
}
