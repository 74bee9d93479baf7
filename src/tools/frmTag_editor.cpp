/*
 * Loads the tag of one media file into text boxes and writes it back on Save. Form_Load puts the
 * file name into the read-only Text8, and from there both ShowTag and Command2_Click take it, so
 * it must be set before either runs. The genre travels unseen from reading to writing in m_genre.
 */
#include "frmTag_editor.h"

#include "Id3Module.h"
#include "platform/ErrorTrap.h"
#include "platform/RuntimeError.h"
#include "platform/SharedHelpers.h"
#include "playlist/SessionState.h"
#include "ui/Screenshot.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

frmTag_editor::frmTag_editor()
{
    Screenshot::attach(this, QStringLiteral("\\QD-tagEditor"));
    setWindowTitle(QStringLiteral("Video Data"));
    auto* form = new QFormLayout(this);
    // The lengths given below match the ID3 version 1 fields: 30 for the texts and 4 for the year.
    auto box = [](int length) {
        auto* edit = new QLineEdit;
        edit->setMaxLength(length);
        return edit;
    };
    Text1 = box(30);
    Text2 = box(30);
    Text3 = box(30);
    Text4 = box(4);
    Text5 = box(30);
    Text8 = new QLineEdit;
    Text8->setReadOnly(true);
    Text8->setStyleSheet(QStringLiteral("background-color: rgb(255, 165, 0);"));
    form->addRow(QStringLiteral("Title"), Text1);
    form->addRow(QStringLiteral("Artist"), Text2);
    form->addRow(QStringLiteral("Album / Film"), Text3);
    form->addRow(QStringLiteral("Year"), Text4);
    form->addRow(QStringLiteral("Comments"), Text5);
    form->addRow(QStringLiteral("File"), Text8);
    Command2 = new QPushButton(QStringLiteral("&Save"));
    close = new QPushButton(QStringLiteral("E&xit"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(Command2);
    buttons->addWidget(close);
    form->addRow(buttons);
    ErrorTrap::connect(
        Command2, &QPushButton::clicked, this, QStringLiteral("Tag Editor"), [this] { Command2_Click(); });
    // The button member named close hides the inherited function, so closing the window needs the
    // qualified QWidget::close.
    ErrorTrap::connect(
        close, &QPushButton::clicked, this, QStringLiteral("Tag Editor"), [this] { QWidget::close(); });
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setWindowFlag(Qt::WindowCloseButtonHint, false);
}

void frmTag_editor::Form_Load()
{
    // The file's attributes and permissions stay as they are: a file that
    // cannot be written says so when saved.
    Text8->setText(Session.TagEditorFile);
    ShowTag();
}

void frmTag_editor::ShowTag()
{
    if (Text8->text().isEmpty()) return;
    Id3Tag tag;
    try {
        tag = Id3Module::ReadTag(Text8->text());
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(QString::number(e.number()) + QStringLiteral(" - ") + e.text());
        // After a failed read the boxes are empty and the genre is 0; saving them would overwrite
        // whatever tag the file has.
        Command2->setEnabled(false);
        return;
    }
    Text1->setText(tag.Title.trimmed());
    Text2->setText(tag.Artist.trimmed());
    Text3->setText(tag.Album.trimmed());
    Text4->setText(tag.Year.trimmed());
    Text5->setText(tag.Comment.trimmed());
    // Kept only for Command2_Click, which would otherwise write genre 0 over the file's own.
    m_genre = tag.Genre;
}

void frmTag_editor::Command2_Click()
{
    const Id3Tag tag { Text1->text(), Text2->text(), Text3->text(), Text4->text(), Text5->text(), m_genre };
    try {
        Id3Module::WriteTag(Text8->text(), tag);
    } catch (const RuntimeError& e) {
        SharedHelpers::ShowMessage(e.number() == Err::PathFileAccess
                ? QStringLiteral("File is Write Protected")
                : QString::number(e.number()) + QStringLiteral(" - ") + e.text());
        // The window stays open with the typed text, so the user can try again; it closes only
        // after a successful write.
        return;
    }
    QWidget::close();
}
