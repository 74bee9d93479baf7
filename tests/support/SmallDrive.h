#pragma once

#include <QString>

// A small file system of its own mounted on a folder (made when missing) for one test, which the
// test can fill to the last byte. Mounting needs the right to: a test asks
// mounted() and skips, with why(), where it has none.
class SmallDrive {
public:
    explicit SmallDrive(const QString& folder, int kilobytes = 256);
    ~SmallDrive(); // unmounts
    SmallDrive(const SmallDrive&) = delete;
    SmallDrive& operator=(const SmallDrive&) = delete;

    bool mounted() const { return m_mounted; }
    QString why() const { return m_why; }
    // Fills what room is left with a file of its own; true when the drive is full.
    bool fill();
    // Gives the room back.
    void makeRoom();

private:
    QString m_folder;
    bool m_mounted = false;
    QString m_why;
};
