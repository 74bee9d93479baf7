#include "RichText.h"
#include "RichTextPicture.h"
#include "RichTextRun.h"
#include "platform/VbValue.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>
#include <cmath>
#include <vector>

namespace {
using RichText::RunFormat;

class Writer {
public:
    explicit Writer(const QTextDocument& document)
        : m_document(document)
    {
    }

    QString run()
    {
        fontIndex(m_document.defaultFont().family());
        QString body;
        RunFormat written { .halfPoints = -1 };
        int alignment = -1;
        for (QTextBlock block = m_document.begin(); block.isValid(); block = block.next()) {
            // A control word ends at the first character that cannot continue it:
            // the text after the last one is set off by a blank, so that "Body",
            // "2024" or "-5" never become part of the word.
            QString words;
            const int blockAlignment = int(block.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
            if (blockAlignment != alignment) {
                words = "\\pard" + alignmentWord(blockAlignment);
                alignment = blockAlignment;
            }
            for (auto it = block.begin(); !it.atEnd(); ++it) {
                const QTextFragment fragment = it.fragment();
                if (fragment.charFormat().isImageFormat()) {
                    // One picture for each object character: equal pictures side
                    // by side share a fragment.
                    const QString group = pictGroup(fragment.charFormat().toImageFormat());
                    body += words;
                    for (int i = 0; i < fragment.length(); ++i)
                        body += group;
                    words.clear();
                    continue;
                }
                words += changes(written, stateOf(fragment.charFormat()));
                if (!words.isEmpty()) body += words + ' ';
                words.clear();
                body += escaped(fragment.text());
            }
            if (block.begin().atEnd() && written.halfPoints < 0)
                words += changes(written, stateOf(block.charFormat()));
            body += words + "\\par\r\n";
        }

        QString rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1033{\\fonttbl";
        for (int i = 0; i < int(m_fonts.size()); ++i)
            rtf += QString("{\\f%1\\fnil\\fcharset0 %2;}").arg(i).arg(escaped(m_fonts[i]));
        rtf += "}\r\n";
        if (!m_colors.empty()) {
            rtf += "{\\colortbl ;";
            for (const QColor& c : m_colors)
                rtf += QString("\\red%1\\green%2\\blue%3;").arg(c.red()).arg(c.green()).arg(c.blue());
            rtf += "}\r\n";
        }
        // Pictures make the text large: it is put together in one piece.
        rtf.reserve(rtf.size() + body.size() + 20);
        rtf += "\\viewkind4\\uc1";
        rtf += body;
        rtf += "}\r\n";
        return rtf;
    }

private:
    // The picture as the editors and the reader hold it: pixels in the
    // document's resources, its size on screen in the format (the pixels'
    // own size when the format sets none).
    QString pictGroup(const QTextImageFormat& format) const
    {
        const QVariant resource = m_document.resource(QTextDocument::ImageResource, QUrl(format.name()));
        QImage image;
        if (resource.typeId() == QMetaType::QImage)
            image = resource.value<QImage>();
        else if (resource.typeId() == QMetaType::QPixmap)
            image = resource.value<QPixmap>().toImage();
        else if (resource.typeId() == QMetaType::QByteArray)
            image = QImage::fromData(resource.toByteArray());
        if (image.isNull()) return {};
        const QSizeF own = image.deviceIndependentSize();
        QSizeF shown(format.width() > 0 ? format.width() : own.width(),
            format.height() > 0 ? format.height() : own.height());
        // One side given keeps the picture's proportions, as the layout does.
        if (format.width() > 0 && format.height() <= 0)
            shown.setHeight(own.height() * shown.width() / own.width());
        if (format.height() > 0 && format.width() <= 0)
            shown.setWidth(own.width() * shown.height() / own.height());
        return RichText::pictGroup(image, shown);
    }

    static QString alignmentWord(int alignment)
    {
        switch (alignment) {
        case Qt::AlignHCenter:
            return "\\qc";
        case Qt::AlignRight:
            return "\\qr";
        case Qt::AlignJustify:
            return "\\qj";
        default:
            return {};
        }
    }

    RunFormat stateOf(const QTextCharFormat& f)
    {
        RunFormat s;
        const QStringList families = f.fontFamilies().toStringList();
        s.font = fontIndex(families.isEmpty() ? m_document.defaultFont().family() : families.first());
        const double points
            = f.fontPointSize() > 0 ? f.fontPointSize() : m_document.defaultFont().pointSizeF();
        s.halfPoints = int(std::lround(points * 2));
        s.bold = f.fontWeight() >= QFont::DemiBold;
        s.italic = f.fontItalic();
        s.underline = f.fontUnderline();
        s.strike = f.fontStrikeOut();
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            s.foreground = colorIndex(f.foreground().color());
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            s.background = colorIndex(f.background().color());
        s.raise = f.intProperty(RichText::RaiseProperty);
        return s;
    }

    // The control words that take `written` to `next`, in the order the
    // rich-edit control writes them.
    static QString changes(RunFormat& written, const RunFormat& next)
    {
        QString w;
        if (next.foreground != written.foreground) w += QString("\\cf%1").arg(next.foreground);
        if (next.background != written.background) w += QString("\\highlight%1").arg(next.background);
        if (next.raise != written.raise)
            w += next.raise >= 0 ? QString("\\up%1").arg(next.raise) : QString("\\dn%1").arg(-next.raise);
        if (next.bold != written.bold) w += next.bold ? "\\b" : "\\b0";
        if (next.italic != written.italic) w += next.italic ? "\\i" : "\\i0";
        if (next.underline != written.underline) w += next.underline ? "\\ul" : "\\ulnone";
        if (next.strike != written.strike) w += next.strike ? "\\strike" : "\\strike0";
        if (next.font != written.font) w += QString("\\f%1").arg(next.font);
        if (next.halfPoints != written.halfPoints) w += QString("\\fs%1").arg(next.halfPoints);
        written = next;
        return w;
    }

    int fontIndex(const QString& family)
    {
        for (int i = 0; i < int(m_fonts.size()); ++i)
            if (m_fonts[i] == family) return i;
        m_fonts.push_back(family);
        return int(m_fonts.size()) - 1;
    }

    int colorIndex(const QColor& color)
    {
        const QColor plain(color.red(), color.green(), color.blue());
        for (int i = 0; i < int(m_colors.size()); ++i)
            if (m_colors[i] == plain) return i + 1;
        m_colors.push_back(plain);
        return int(m_colors.size());
    }

    static QString escaped(const QString& text)
    {
        QString out;
        for (QChar c : text) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}')
                out += QString('\\') + c;
            else if (u == '\t')
                out += "\\tab ";
            else if (u == 0x2028)
                out += "\\line ";
            else if (u == 0xA0)
                out += "\\~";
            else if (u >= 0x20 && u < 0x80)
                out += c;
            else if (const auto byte = static_cast<unsigned char>(Vb::toCp1252(QString(c)).at(0));
                     byte >= 0x80)
                out += QString("\\'%1").arg(byte, 2, 16, QChar('0'));
            else if (u >= 0x20)
                out += QString("\\u%1?").arg(qint16(u));
        }
        return out;
    }

    const QTextDocument& m_document;
    std::vector<QString> m_fonts;
    std::vector<QColor> m_colors;
};
}

QString RichText::toRtf(const QTextDocument& document) { return Writer(document).run(); }
