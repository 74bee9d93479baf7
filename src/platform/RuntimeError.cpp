#include "RuntimeError.h"

namespace {
QString standardText(int number)
{
    switch (number) {
    case Err::InvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case Err::Overflow: return QStringLiteral("Overflow");
    case Err::OutOfMemory:
        return QStringLiteral("Out of memory");
    case Err::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case Err::TypeMismatch: return QStringLiteral("Type mismatch");
    case Err::BadFileName: return QStringLiteral("Bad file name or number");
    case Err::FileNotFound: return QStringLiteral("File not found");
    case Err::InputPastEnd: return QStringLiteral("Input past end of file");
    case Err::DeviceUnavailable: return QStringLiteral("Device unavailable");
    case Err::PathFileAccess: return QStringLiteral("Path/File access error");
    case Err::PathNotFound: return QStringLiteral("Path not found");
    case Err::InvalidProperty: return QStringLiteral("Invalid property value");
    case Err::AddressInUse: return QStringLiteral("Address in use");
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}
}

RuntimeError::RuntimeError(int number, const QString& text)
    : std::runtime_error((text.isEmpty() ? standardText(number) : text).toStdString())
    , m_number(number)
    , m_text(text.isEmpty() ? standardText(number) : text)
{
}

void raiseError(int number, const QString& text) { throw RuntimeError(number, text); }
