#pragma once

#include <QStringList>

// The five text lines of the viewer-poll movie: the question, how to vote
// yes, and how to vote no three times over. Each voting line breaks with a
// carriage return, the movie's line break.
namespace PollLines {
QStringList lines(const QString& question, const QString& serviceId, const QString& shortCode);
}
