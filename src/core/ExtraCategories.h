#pragma once

#include <QList>
#include <QStringList>

// The extra category folders of <DataFolder>\extracats.ref: 1444-byte slots,
// record k is extra category k (category code 100 + k), its fields `No`
// (16-bit), `Title` and `Path` (180-character texts, blank-padded).
namespace ExtraCategories {

constexpr int SlotLength = 1444;

struct Category {
    QString title; // trimmed
    QString path; // trimmed
    bool operator==(const Category&) const = default;
};

// Every record, read in one read (the file is created empty when absent).
// The count is the file length / 1444 rounded half to even; above 32,767 it
// raises error 6 before anything is read. Sets count(). File errors raise
// their run-time error.
QList<Category> read(const QString& dataFolder);

// Rewrites the file whole; record k gets the number k.
void write(const QString& dataFolder, const QList<Category>& categories);

// Writes one record into slot `number` (from 1) in place: the slot one past
// the last appends, every other slot stays as it was. `no` is stored in the
// record's number field; the reserved texts are blanks. A title or path
// longer than its field is cut to it.
void writeSlot(const QString& dataFolder, int number, qint16 no, const Category& category);

// The count of extra categories as the last read found it.
qint16 count();

// The main window's form: slot k (from 1) holds the path of record k, slot 0
// stays empty. With records, `folders` becomes slots 0 to n; with none it
// keeps what it held. Returns the count.
qint16 load(const QString& dataFolder, QStringList& folders);

}
