/*
 * Writes the chroma keys through SettingsFile::writeSetting, one call for each key, and hands it
 * the matching Settings.live field, so the file and the running settings change together.
 */
#include "ChromaKeys.h"

#include "core/Settings.h"
#include "core/SettingsFile.h"
#include "platform/VbValue.h"

void ChromaKeys::save(int i, const QString& image, qint32 colour, const QString& tolerance,
    const std::function<void()>& afterImage)
{
    if (i < 0 || i > 3) return;
    // Index 0 writes chromaImage1 from ChromaImage[0], and index 3 writes chromaImage4.
    const QString n = QString::number(i + 1);
    LiveSettings& live = Settings.live;
    SettingsFile::writeSetting(QStringLiteral("chromaImage") + n, live.ChromaImage[i], image);
    if (afterImage) afterImage();
    SettingsFile::writeSetting(
        QStringLiteral("ChromaColor") + n, live.ChromaColor[i], QString::number(colour));
    // Both the key and the field get the converted number, not the text.
    SettingsFile::writeSetting(
        QStringLiteral("ChromaTolerance") + n, live.ChromaTolerance[i], Vb::toInteger(Vb::Val(tolerance)));
}

void ChromaKeys::saveMontageBG(const QString& path)
{
    SettingsFile::writeSetting(QStringLiteral("MontageBG"), Settings.live.MontageBG, path);
}
