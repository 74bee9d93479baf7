#pragma once

#include <QFont>
#include <QString>
#include <QStringList>

class FlashMovie;

// Flash text templates: the wording that one movie design of the images
// folder carries as its variables "txtline1".."txtline100".
namespace AdTemplates {

// The languages of the editor's language box, in list order.
const QStringList& languages();
// The display font of a language by its text or list position; "" for none of them.
QString fontName(const QString& language);
QString fontName(int position);
// The font the editor shows the lines in: the language's font, or the
// application's font when that one is not installed.
QFont displayFont(const QString& fontName);

// sale.swf and sale.SWF both have sale.tpl: the name less its last four characters.
QString templateName(const QString& movieFile);
// <DataFolder>\images\templates\<template name>.
QString templatePath(const QString& templateName);

// The movie variable of line n: "txtline" and n.
QString variableName(int line);

// Hands the template of `movieFile` (a name without folder) to `movie`,
// whose movie the caller has just set: txtline1..txtline100 in order, each
// trimmed. A movie without a template gets no variable.
void ApplyTemplateText(const QString& movieFile, FlashMovie& movie);

}
