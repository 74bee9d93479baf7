#pragma once

// The character properties of a run of RTF text: font and colour table
// indexes (colour 0 is the automatic colour), size in half-points and raise.
namespace RichText {
struct RunFormat {
    int font = -1;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    int foreground = 0;
    int background = 0;
    int raise = 0;
};
}
