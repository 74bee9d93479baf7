#pragma once
#include <QByteArray>
#include <QtGlobal>

// An 8 x 8 red PNG whose header claims `side` x `side` pixels (by default far
// more than its bytes hold or a picture may take).
QByteArray lyingPng(quint32 side = 60000);
