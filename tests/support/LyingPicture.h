#pragma once
#include <QByteArray>

// An 8 x 8 red PNG whose header claims 60000 x 60000 pixels: far more than its
// bytes hold or a picture may take.
QByteArray lyingPng();
