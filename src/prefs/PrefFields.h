#pragma once

#include "core/SettingRow.h"

#include <span>

// The settings dialog's field table: one row per setting it shows and saves,
// in the order Save writes them. The load fills each control from its field
// by the row's load rule (at the point of the load sequence that names it);
// Save writes each key by its save rule and sets the field in the same step.
namespace PrefFields {

// Where a key lives: the edition's settings file (CurrentIniPath while the
// dialog is in use), drive.ini or Resolution.ini of the program folder, or
// Poll.ini of the data folder.
enum class File { Edition, Drive, Poll, Resolution };

enum class Load {
    Tick1, // ticked when the field is 1, else left as it opened
    TickAsIs, // the box's state is the field (0, 1, or 2 for grey)
    NumberBox, // the field as decimal text
    Text, // the field's text
    Custom, // filled by the load step itself
};

enum class Save {
    Tick1, // the box's state; the field takes it
    Ticked, // 1 when ticked, else 0
    NumberBox, // the leading number of the text, checked against the field's range before any write
    Strict, // the text must be a number, in the field's range
    Text, // the text as it stands
    Trimmed, // the text without leading and trailing blanks
    Custom, // worked out by the dialog
};

struct Row {
    int order; // position in the write order, 1-74
    const char* control; // the control's name
    const char* key; // the key as written
    File file;
    SettingField field; // its width is the field's type
    Load load;
    Save save;
    const char* caption = nullptr; // names a number box in a refusal
};

// Every row, in write order.
std::span<const Row> rows();
// The row of a control; nullptr when the table has none.
const Row* row(const QString& control);

}
