#pragma once

class QPixmap;

// The level-bar pictures: 50 segments of 4 rows (a black row, then three lit
// rows), red at the top, yellow, then green; 8 x 200 pixels. The dim picture
// is the same at 60 % brightness and covers the part of a bar that is unlit.
QPixmap MonitorBarPicture(bool dim);
