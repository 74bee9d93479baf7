#pragma once

#include <QString>

// The local test login of the streaming relay: StreamTestUserID and
// StreamTestPassword in [General] of the edition's settings file. The password
// is kept as a SecretCode hash; one found in the clear is rewritten hashed.
namespace StreamTestLogin {

struct Stored {
    QString user;
    QString passwordHash;
};

// Reads both keys, sealing a clear password in the file first.
Stored read();

// Both set, the user id the same text and the password the hashed one.
bool admits(const Stored& stored, const QString& user, const QString& password);

}
