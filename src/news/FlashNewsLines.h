#pragma once

#include <QObject>
#include <QStringList>
#include <array>

class QLabel;
class frmPlay;

// The two flash news lines: text boxes of the output window itself,
// FlashNewsBox(4) for news1.txt and FlashNewsBox(5) for news2.txt, each
// showing the first two lines of its file, each line followed by two spaces.
// The text stands still. What a box shows also goes to a player layer of its
// own above the others, so it reaches the composed frame (monitors,
// recordings and streams) as it reaches the window.
class FlashNewsLines : public QObject {
    Q_OBJECT

public:
    explicit FlashNewsLines(frmPlay& window);
    // The lines of `window`, made on first use; nullptr without a window.
    static FlashNewsLines* of(frmPlay* window);

    // Reads news1.txt (which 0) or news2.txt (which 1) and sets its box's message.
    void LoadNewsLines(int which);

    static constexpr int Rows = 1001;
    std::array<QLabel*, 2> NewsMessage {}; // NewsMessage(4), NewsMessage(5)
    std::array<QStringList, 2> lineTable; // rows of each line, each followed by two spaces

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pushToLayer(size_t i);

    frmPlay& m_window;
    bool m_pushing = false;
};
