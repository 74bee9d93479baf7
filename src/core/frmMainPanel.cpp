/*
 * Paints a menu panel from the name of its current picture. The constructor and setPicture store a
 * name and ask for a repaint; paintEvent then takes the first that fits: an SVG of that name in
 * the resources, an entry of the built-in table, or the plain window colour.
 */
#include "frmMainPanel.h"

#include <QFile>
#include <QHash>
#include <QLinearGradient>
#include <QPainter>
#include <QSvgRenderer>

namespace {

struct Art {
    const char* title;
    QColor top;
    QColor bottom;
};

// Pictures without a drawing of their own are painted from their title and colours.
const QHash<QString, Art>& artTable()
{
    // Built once, at the first call, and looked up by exact, case-sensitive name: a key must be
    // spelt as the name handed to setPicture.
    static const QHash<QString, Art> table {
        { "picPelr", { "Pellior 3", QColor(12, 40, 92), QColor(4, 12, 32) } },
        { "picPelrplus", { "Pellior Pro", QColor(60, 20, 90), QColor(16, 4, 30) } },
        { "picBrivane", { "Brivane 3", QColor(20, 80, 70), QColor(4, 24, 20) } },
        { "picCscore", { "Dravik", QColor(20, 90, 20), QColor(4, 30, 4) } },
        { "picQuorrel", { "Quorrel 5", QColor(90, 60, 10), QColor(30, 18, 2) } },
        { "picWendle", { "Fenlow 2", QColor(10, 70, 100), QColor(2, 20, 34) } },
        { "picSBL", { "Sablon 3", QColor(100, 30, 30), QColor(32, 8, 8) } },
        { "picJW", { "Live Vorlaine", QColor(110, 10, 10), QColor(30, 0, 0) } },
        { "picTolvern", { "Tolvern 2", QColor(70, 70, 70), QColor(18, 18, 18) } },
        { "Picture1", { "Ostrand 5", QColor(40, 40, 80), QColor(10, 10, 24) } },
        { "picost5plus", { "Ostrand 5 Plus", QColor(50, 30, 80), QColor(12, 6, 24) } },
        { "Picture8", { "Ketterel 3", QColor(30, 60, 30), QColor(8, 18, 8) } },
        { "PictureKetterel", { "Ketterel 2", QColor(30, 50, 50), QColor(8, 14, 14) } },
        { "picLottrel", { "LottrelPlay 5", QColor(100, 70, 0), QColor(34, 22, 0) } },
    };
    return table;
}

}

frmMainPanel::frmMainPanel(const QString& name, QWidget* parent)
    : QWidget(parent)
{
    // The panel starts with the picture of its own name; a later setPicture leaves the object name
    // as it is.
    setObjectName(name);
    setPicture(name);
}

void frmMainPanel::setPicture(const QString& pictureName)
{
    m_picture = pictureName;
    update();
}

void frmMainPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QString svg = QStringLiteral(":/core/panels/%1.svg").arg(m_picture);
    // An SVG wins over the table and is stretched to the whole panel. The empty name of a cleared
    // panel is not looked up as a file.
    if (!m_picture.isEmpty() && QFile::exists(svg)) {
        QSvgRenderer(svg).render(&p, rect());
        return;
    }
    const auto art = artTable().constFind(m_picture);
    // A cleared panel ends here, as does a name without an entry.
    if (art == artTable().constEnd()) {
        p.fillRect(rect(), palette().window());
        return;
    }
    QLinearGradient fill(rect().topLeft(), rect().bottomLeft());
    fill.setColorAt(0, art->top);
    fill.setColorAt(1, art->bottom);
    p.fillRect(rect(), fill);
    QFont font = p.font();
    font.setPixelSize(34);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(240, 240, 250));
    // Only the top edge moves, so the title stays centred across the full width, 60 pixels down.
    p.drawText(
        rect().adjusted(0, 60, 0, 0), Qt::AlignHCenter | Qt::AlignTop, QString::fromLatin1(art->title));
}
