#pragma once

#include <QWidget>

// A menu panel of the main window: its artwork is a picture that can be
// swapped or cleared, drawn from the program's own resources.
class frmMainPanel : public QWidget {
    Q_OBJECT
public:
    explicit frmMainPanel(const QString& name, QWidget* parent);

    // The picture of `pictureName` ("picPelr", "Picture8"); empty clears it.
    void setPicture(const QString& pictureName);
    QString picture() const { return m_picture; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_picture;
};
