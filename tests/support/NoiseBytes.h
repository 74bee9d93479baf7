#pragma once
#include <QByteArray>

// `size` bytes of no format, the same run every time: what a damaged file holds.
inline QByteArray noiseBytes(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((qint64(i) * 7919 + 13) % 251);
    return bytes;
}
