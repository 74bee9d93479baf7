#pragma once

#include "render/RichTextBox.h"

#include <QImage>

// The ad builder's text band. The preview text box is as wide as the band
// picture can be (16383 pixels) and its left edge is the scroll position;
// it draws its text with the program's one rich-text renderer at 15 twips a
// pixel, the way the output draws the ad, so that the place where the text
// has left the band here is the ad's end point on air too.
namespace AdTextBand {

constexpr int TextWidth = 16383;

// The band as it shows the text placed at `left` (0 = start, negative =
// moved left): `width` x `height` pixels over `backColour` (0x00BBGGRR).
QImage picture(const QTextDocument& text, int left, int width, int height, qint32 backColour);

}

// The preview text box: keeps the text, the caret and the selection of a
// rich-text box and paints through the band's renderer.
class AdBandTextBox : public RichTextBox {
    Q_OBJECT

public:
    explicit AdBandTextBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
