/*
 * Edits a fixed table of weather records, one city to a row, and previews the picture for each
 * condition. Loading copies the file into the grid; a click copies a row into the boxes, and
 * finishing a box or picking a condition writes back to the grid's current row. The grid is the
 * only working copy, and the file changes only on Save. Row numbers are 1-based in the handlers,
 * and Row, setCurrentCell, cell and setCell convert them to the 0-based rows of QTableWidget.
 */
#include "frmWeather.h"

#include "core/AppGlobals.h"
#include "core/Forms.h"
#include "core/WeatherFile.h"
#include "core/WeatherIcons.h"
#include "engine/Links.h"
#include "engine/OverlaysLink.h"
#include "platform/ErrorTrap.h"
#include "playlist/SessionState.h"
#include "ui/Screenshot.h"
#include "ui/Twips.h"
#include "ui/WindowIcon.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The values are the grid's column numbers, so their order must match the header labels set in
// build(). Columns comes last and therefore equals the number of columns, 5.
enum Column { CityColumn, MinColumn, MaxColumn, ClimateColumn, IconColumn, Columns };

// Gives each control of the window the same error text and makes the window the receiver, which is
// what lets the destructor cut the boxes off with disconnect(this).
template <class Sender, class Signal, class Handler>
void handle(QObject* window, Sender* sender, Signal signal, Handler handler)
{
    ErrorTrap::connect(sender, signal, window, QStringLiteral("Unknown error WEATHER"), std::move(handler));
}

}

void frmWeather::registerAtStartUp() { Forms::registerForm<frmWeather>(WindowName); }

// A box that has the focus loses it while the window is taken down: its
// handler must not run on a window that is half gone.
frmWeather::~frmWeather()
{
    for (QLineEdit* box : { Text1, Text2, Text3 })
        box->disconnect(this);
}

void frmWeather::build()
{
    setObjectName(QString::fromLatin1(WindowName));
    setWindowTitle(QStringLiteral("Weather Data"));
    // CustomizeWindowHint without a close button hint leaves the title bar without a close button;
    // the window offers Exit and Escape instead.
    setWindowFlags(
        Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(twips(8535), twips(6420));

    MSFlexGrid1 = new QTableWidget(WeatherFile::Rows, Columns, this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setHorizontalHeaderLabels({ "CITY", "MIN", "MAX", "CLIMATE", "ICON" });
    // Text enters the grid only through the boxes and the list, so the upper-casing of cities and
    // the pairing of climate and icon cannot be bypassed by typing in a cell.
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(18);
    // QTableWidget returns a null item for a cell that was never given one, and cell() and
    // setCell() use the item unchecked, so every cell gets one here.
    for (int row = 0; row < WeatherFile::Rows; ++row)
        for (int column = 0; column < Columns; ++column)
            MSFlexGrid1->setItem(row, column, new QTableWidgetItem);

    auto* frame = new QGroupBox(QStringLiteral("Weather Data"), this);
    auto* form = new QGridLayout(frame);
    // Each call fills two grid rows, the caption in row and the control in row + 1. That is why
    // the calls go up in twos: 0, 2, 4 and 6 use rows 0 to 7, and the picture goes in row 8.
    const auto labelled = [&](const char* caption, QWidget* control, int row) {
        form->addWidget(new QLabel(QString::fromLatin1(caption)), row, 0);
        form->addWidget(control, row + 1, 0);
    };
    Text1 = new QLineEdit;
    Text1->setObjectName(QStringLiteral("Text1"));
    Text2 = new QLineEdit;
    Text2->setObjectName(QStringLiteral("Text2"));
    Text3 = new QLineEdit;
    Text3->setObjectName(QStringLiteral("Text3"));
    Combo1 = new QComboBox;
    Combo1->setObjectName(QStringLiteral("Combo1"));
    // Editable so that setEditText can show text that is not in the list, such as "Select" or a
    // climate read from the file.
    Combo1->setEditable(true);
    labelled("City :", Text1, 0);
    labelled("Minimum Temperature :", Text2, 2);
    labelled("Maximum Temperature :", Text3, 4);
    labelled("Weather Condition (Graphic) :", Combo1, 6);
    Picture1 = new QLabel;
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setFixedSize(twips(975), twips(975));
    Picture1->hide();
    form->addWidget(Picture1, 8, 0, Qt::AlignHCenter);

    Command1 = new QPushButton(QStringLiteral("&Save"));
    Command1->setObjectName(QStringLiteral("Command1"));
    Command3 = new QPushButton(QStringLiteral("&Refresh"));
    Command3->setObjectName(QStringLiteral("Command3"));
    Command2 = new QPushButton(QStringLiteral("E&xit"));
    Command2->setObjectName(QStringLiteral("Command2"));
    auto* buttons = new QHBoxLayout;
    for (QPushButton* button : { Command1, Command3, Command2 })
        buttons->addWidget(button);

    auto* top = new QHBoxLayout;
    top->addWidget(MSFlexGrid1, 1);
    top->addWidget(frame);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(buttons);

    handle(this, MSFlexGrid1, &QTableWidget::cellClicked, [this] { MSFlexGrid1_Click(); });
    // editingFinished comes on Return as well as on loss of focus, so either one stores the text.
    handle(this, Text1, &QLineEdit::editingFinished, [this] { Text1_LostFocus(); });
    handle(this, Text2, &QLineEdit::editingFinished, [this] { Text2_LostFocus(); });
    handle(this, Text3, &QLineEdit::editingFinished, [this] { Text3_LostFocus(); });
    // activated is sent for the operator's choice only, so setting the text from code does not
    // write to the grid.
    handle(this, Combo1, &QComboBox::activated, [this](int index) { Combo1_Click(index); });
    handle(this, Command1, &QPushButton::clicked, [this] { Command1_Click(); });
    handle(this, Command3, &QPushButton::clicked, [this] { Command3_Click(); });
    handle(this, Command2, &QPushButton::clicked, [this] { Command2_Click(); });
    Screenshot::attach(this, QStringLiteral("\\Weather"));
}

void frmWeather::Form_Load()
{
    build();
    IconMain::SetIcon(this, QStringLiteral("AAA"), false);
    Combo1->addItems(WeatherConditions::names());
    // Set after the items are added, because the first item added to an empty box becomes current
    // and would replace this text.
    Combo1->setEditText(QStringLiteral("Select"));
    LoadWeatherData();
}

// Every row from the file; with no data the grid stays empty. Row 1 is current
// afterwards, so the operator's first edit never lands on row 100.
void frmWeather::LoadWeatherData()
{
    MSFlexGrid1->setColumnWidth(MinColumn, twips(550));
    MSFlexGrid1->setColumnWidth(MaxColumn, twips(550));
    MSFlexGrid1->setColumnWidth(ClimateColumn, twips(1500));
    MSFlexGrid1->setColumnWidth(IconColumn, twips(500));
    ErrorTrap::show(QStringLiteral("Error when Loading Weather Data WLOAD"), [this] {
        const QList<WeatherRecord> rows = WeatherFile::read(App.DataFolder);
        // Record n - 1 of the list goes to row n. Fewer records than rows leave the remaining rows
        // blank.
        for (int n = 1; n <= rows.size(); ++n) {
            const WeatherRecord& r = rows[n - 1];
            setCell(n, CityColumn, r.City);
            setCell(n, MinColumn, r.MinTemp);
            setCell(n, MaxColumn, r.MaxTemp);
            setCell(n, ClimateColumn, r.Climate);
            setCell(n, IconColumn, r.Icon);
        }
    });
    // Outside the trapped step, so it is meant for a failed read as well as a good one.
    setCurrentCell(1, CityColumn);
}

// currentRow() is -1 when no cell is current, and that counts as the first row: -1 and 0 both give
// 1, and 4 gives 5.
int frmWeather::Row() const { return std::max(0, MSFlexGrid1->currentRow()) + 1; }

void frmWeather::setCurrentCell(int row, int column) { MSFlexGrid1->setCurrentCell(row - 1, column); }

QString frmWeather::cell(int row, int column) const { return MSFlexGrid1->item(row - 1, column)->text(); }

// row runs from 1 to WeatherFile::Rows; outside that range there is no item to write to.
void frmWeather::setCell(int row, int column, const QString& text)
{
    MSFlexGrid1->item(row - 1, column)->setText(text);
}

// Filling the boxes with setText does not send editingFinished, so showing a row never writes it
// back.
void frmWeather::MSFlexGrid1_Click()
{
    const int row = Row();
    Text1->setText(cell(row, CityColumn));
    Text2->setText(cell(row, MinColumn));
    Text3->setText(cell(row, MaxColumn));
    Combo1->setEditText(cell(row, ClimateColumn));
    showIcon(WeatherFile::iconIndex(cell(row, IconColumn)));
    // Only the column moves: the clicked row stays current, and the edits that follow go to it.
    setCurrentCell(row, IconColumn);
}

void frmWeather::Text1_LostFocus()
{
    // The box is changed first and then copied, so box and grid hold the same upper-case text.
    Text1->setText(Text1->text().toUpper());
    setCell(Row(), CityColumn, Text1->text());
}

void frmWeather::Text2_LostFocus() { setCell(Row(), MinColumn, Text2->text()); }

void frmWeather::Text3_LostFocus() { setCell(Row(), MaxColumn, Text3->text()); }

void frmWeather::Combo1_Click(int index)
{
    // Return in an editable list can add the typed text as a new item and activate it. Its index
    // lies past the known conditions and has no name or picture here, so it is ignored.
    if (index < 0 || index >= WeatherConditions::Count) return;
    showIcon(index);
    // Name and icon number are written together from one index, so they always describe the same
    // condition. Index 3 stores the fourth name and "3", which a later click turns back into a
    // picture through iconIndex.
    setCell(Row(), ClimateColumn, WeatherConditions::names()[index]);
    setCell(Row(), IconColumn, QString::number(index));
}

// The condition's picture with the sample word over it, as the box on air shows it.
void frmWeather::showIcon(int index)
{
    QImage preview(Picture1->size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is filled before anything is drawn on it.
    preview.fill(Qt::black);
    QPainter painter(&preview);
    const QImage icon = WeatherIcons::picture(index);
    // Half the spare space goes on each side: a 45 pixel icon in a 65 pixel preview starts at 10.
    // A larger icon gets a negative start and is cropped about equally at both edges.
    painter.drawImage((preview.width() - icon.width()) / 2, (preview.height() - icon.height()) / 2, icon);
    painter.setPen(Qt::white);
    painter.setFont(QFont(QStringLiteral("Arial"), 7, QFont::Bold));
    painter.drawText(QPointF(twips(150), twips(250)), QStringLiteral("CORVANE"));
    // Drawing has to be finished before the image is turned into a pixmap.
    painter.end();
    Picture1->setPixmap(QPixmap::fromImage(preview));
    // build() hides the picture, so it first appears when a row is clicked or a condition chosen.
    Picture1->show();
}

// All 100 rows go to the file through a temporary file renamed into place: a
// save that fails leaves the old file whole and says so.
void frmWeather::Command1_Click()
{
    QList<WeatherRecord> rows;
    rows.reserve(WeatherFile::Rows);
    // Blank rows are saved too, so each city keeps its place: row 7 is record 7 again at the next
    // load.
    for (int n = 1; n <= WeatherFile::Rows; ++n)
        rows.append({ cell(n, CityColumn), cell(n, MinColumn), cell(n, MaxColumn), cell(n, ClimateColumn),
            cell(n, IconColumn) });
    ErrorTrap::show(QStringLiteral("Error when Saving Weather Data WSAVE"),
        [&rows] { WeatherFile::write(App.DataFolder, rows); });
    setCurrentCell(1, CityColumn);
}

void frmWeather::Command3_Click()
{
    // Does nothing unless on air. It neither saves nor passes any rows along; the call only asks
    // the overlays to show the weather.
    if (Session.OnAirFlag == 1) Links::call(&OverlaysLink::ShowWeatherData);
}

// Closing does not save: the window is deleted with its grid, and edits since the last Save go
// with it.
void frmWeather::Command2_Click() { close(); }

void frmWeather::keyPressEvent(QKeyEvent* event)
{
    // Escape takes the same way out as Exit; other keys go to the base class so that their normal
    // handling remains.
    if (event->key() == Qt::Key_Escape)
        Command2_Click();
    else
        QWidget::keyPressEvent(event);
}
