#pragma once
#include <QByteArray>

// `body` in gzip, as a web server sends it with "Content-Encoding: gzip".
QByteArray gzipped(const QByteArray& body);

// `bytes` zero bytes in gzip, made in a moment however large: a reply of a
// few hundred kilobytes that unpacks to hundreds of megabytes. `bytes` is a
// whole number of megabytes.
QByteArray gzippedZeros(qint64 bytes);
