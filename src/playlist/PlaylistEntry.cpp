#include "PlaylistEntry.h"

#include "platform/VbValue.h"

#include <QtEndian>
#include <cstring>

namespace {

void putText(char* at, int width, const QString& text)
{
    const QByteArray bytes = Vb::toCp1252(text).left(width);
    std::memset(at, ' ', width);
    std::memcpy(at, bytes.constData(), bytes.size());
}

QString getText(const char* at, int width)
{
    return Vb::fromCp1252(QByteArray(at, width)).trimmed();
}

void putDouble(char* at, double value)
{
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    qToLittleEndian(bits, at);
}

double getDouble(const char* at)
{
    const quint64 bits = qFromLittleEndian<quint64>(at);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

}

QByteArray PlaylistEntry::encode() const
{
    QByteArray slot(SlotLength, '\0');
    char* p = slot.data();
    putText(p + 0, 30, Time);
    putText(p + 30, 180, File);
    qToLittleEndian(Duration, p + 210);
    qToLittleEndian(CAT, p + 212);
    p[214] = char(VDOT);
    p[215] = char(COMT);
    p[216] = char(BLNK);
    putDouble(p + 217, From);
    putDouble(p + 225, To);
    putText(p + 233, 124, Inst);
    putText(p + 357, 10, GBARS);
    return slot;
}

PlaylistEntry PlaylistEntry::decode(const QByteArray& slot)
{
    QByteArray bytes = slot.left(FieldBytes);
    if (bytes.size() < FieldBytes) bytes.append(FieldBytes - bytes.size(), '\0');
    const char* p = bytes.constData();
    PlaylistEntry e;
    e.Time = getText(p + 0, 30);
    e.File = getText(p + 30, 180);
    e.Duration = qFromLittleEndian<qint16>(p + 210);
    e.CAT = qFromLittleEndian<qint16>(p + 212);
    e.VDOT = quint8(p[214]);
    e.COMT = quint8(p[215]);
    e.BLNK = quint8(p[216]);
    e.From = getDouble(p + 217);
    e.To = getDouble(p + 225);
    e.Inst = getText(p + 233, 124);
    e.GBARS = getText(p + 357, 10);
    return e;
}

namespace CategoryCode {
bool looksBlank(const QString& file) { return file.trimmed().startsWith(u"BLAN"); }
bool looksLive(const QString& file) { return file.trimmed().startsWith(u"LIVE"); }
bool isFiller(const QString& file) { return file.trimmed().startsWith(u"FILLER"); }
bool isComingUp(const QString& file) { return file.trimmed().startsWith(u"COMING UP"); }
}
