#pragma once

#include "loudness/ClipLoudness.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

// How a file stood when it was measured: a file of another size or time is
// another file, measured again.
struct FileStamp {
    qint64 size = -1;
    qint64 modifiedMs = 0;
    bool operator==(const FileStamp&) const = default;
    // The local file as it stands now (size -1: there is none).
    static FileStamp of(const QString& localPath);
};

// The measurements kept across runs, by local path, the file's stamp and the
// range measured (0, 0: the whole file). Its text form: a header line, then
// one line a measurement, the path percent-encoded, fields split by tabs
// (path, size, time, from, till, kind, LUFS, LU, dBTP, and the limiter's lift
// in dB where there is one).
class LoudnessCache {
public:
    std::optional<ClipLoudness> find(const QString& path, const FileStamp& stamp, double from, double till) const;
    // The measurement that best stands for the range from-till of the file:
    // that range's, else a range that ends there and starts no later (a
    // resumed entry), else the whole file's.
    std::optional<ClipLoudness> bestFor(const QString& path, const FileStamp& stamp, double from, double till) const;
    // The whole file's measurement as it stood when measured last.
    std::optional<ClipLoudness> lastOf(const QString& path) const;
    // Keeps a measurement; those of the file as it stood before go.
    void store(const QString& path, const FileStamp& stamp, double from, double till, const ClipLoudness& loudness);
    int size() const;

    QByteArray text() const;
    // The measurements of `text`; lines that are not one (a damaged or
    // foreign file) are left out and counted in `rejected`.
    static LoudnessCache fromText(QByteArrayView text, int* rejected = nullptr);

    // What a file of the cache may hold at most; a larger one is not read.
    static constexpr qint64 FileLimit = qint64(16) << 20;

    bool operator==(const LoudnessCache&) const = default;

private:
    struct Record {
        FileStamp stamp;
        double from = 0;
        double till = 0;
        ClipLoudness loudness;
        bool operator==(const Record&) const = default;
    };
    QHash<QString, QList<Record>> m_records;
};
