#pragma once

#include <QStringList>

// The extra category folders of extracats.ref, as the main window keeps them
// for the missing-media report: slot k (from 1) holds the trimmed path of
// record k, slot 0 stays empty.
namespace ExtraCategories {

constexpr int SlotLength = 1444;

// Reads `dataFolder`\extracats.ref (created empty when absent) and returns the
// record count. With records, `folders` becomes slots 0 to n; with none it
// keeps what it held. File errors raise their run-time error.
qint16 load(const QString& dataFolder, QStringList& folders);

}
