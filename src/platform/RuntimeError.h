#pragma once

#include <QString>
#include <stdexcept>

// The program's one error type: a run-time error number (5, 6, 7, 9, 13, 52,
// 53, 62, 68, 75, 76, 380, 999, 10048, ...) and its text. Handlers choose by
// number; none lets it leave a Qt slot or timer handler.
class RuntimeError : public std::runtime_error {
public:
    RuntimeError(int number, const QString& text = {});

    int number() const { return m_number; }
    QString text() const { return m_text; }

private:
    int m_number;
    QString m_text;
};

// Standard numbers the program handles by number.
namespace Err {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int TypeMismatch = 13;
constexpr int BadFileName = 52;
constexpr int FileNotFound = 53;
constexpr int InputPastEnd = 62;
constexpr int DeviceUnavailable = 68;
constexpr int PathFileAccess = 75;
constexpr int PathNotFound = 76;
constexpr int InvalidProperty = 380;
constexpr int PictureLoad = 999;
constexpr int AddressInUse = 10048;
}

[[noreturn]] void raiseError(int number, const QString& text = {});
