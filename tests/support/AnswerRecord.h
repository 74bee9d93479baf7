#pragma once

#include <QByteArray>

// Keeps each control API answer a test received, when PELLIOR_API_ANSWERS
// names a file: one JSON line a request (method, path, status, head, body in
// base64), for the check of every answer against the API's description.
void recordAnswer(const QByteArray& request, int status, const QByteArray& head, const QByteArray& body);
