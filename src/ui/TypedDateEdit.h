#pragma once

#include <QDateEdit>

// A date box that takes typed digits as well as Up/Down and its calendar:
// the digits fill the part under the cursor (the day, the month by its
// number even where its name is shown, the four-digit year) and move on to
// the next part once the part is complete.
class TypedDateEdit : public QDateEdit {
    Q_OBJECT
public:
    explicit TypedDateEdit(const QDate& date, QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Puts the digits typed into the part; true when the part is complete.
    bool fillSection(Section section, int value, int digits);

    QString m_typed;
    Section m_typedSection = NoSection;
};
