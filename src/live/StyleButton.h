#pragma once

#include <QPushButton>

// A layout button of the live views panel: a push button whose State 2 draws
// it pressed in until another button of its row takes the state (1 = up).
class StyleButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

    int State() const { return m_state; }
    void setState(int state);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_state = 1;
};
