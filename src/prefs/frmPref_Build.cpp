// The dialog's controls, tab by tab, with their captions and hints.
#include "RoomSettingsPage.h"
#include "frmPref.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Gives a new widget its object name and hint and returns it with its own type, so a member can be
// assigned in the same expression. The names match the members' names; array members add their
// index, as in OptionAudio(0). An empty hint is not set at all.
template <class W> W* named(W* widget, const QString& name, const QString& tip = {})
{
    widget->setObjectName(name);
    if (!tip.isEmpty()) widget->setToolTip(tip);
    return widget;
}

// The widget is made without a parent. It gets one, and with it an owner, when the layout it is
// added to belongs to a widget, so each control made here has to end up in such a layout.
QCheckBox* check(const char* name, const QString& caption, const QString& tip = {})
{
    return named(new QCheckBox(caption), QString::fromLatin1(name), tip);
}

QLineEdit* edit(const char* name, const QString& tip = {}, int width = 60)
{
    auto* box = named(new QLineEdit, QString::fromLatin1(name), tip);
    // This is an upper limit, not a fixed width: the box may shrink but does not grow with the
    // dialog. Fields for longer text pass a larger number.
    box->setMaximumWidth(width);
    return box;
}

QPushButton* button(const char* name, const QString& caption)
{
    return named(new QPushButton(caption), QString::fromLatin1(name));
}

QLabel* text(const QString& caption) { return new QLabel(caption); }

// A label that shows a stored path or name in full, however long.
QLabel* valueLabel(const char* name, const QString& tip = {})
{
    auto* label = named(new QLabel, QString::fromLatin1(name), tip);
    label->setFrameShape(QFrame::StyledPanel);
    // The Ignored policy drops the width that the text asks for, so a long path cannot push the
    // dialog wider. The label takes the width its layout gives it, with the minimum below as the
    // floor.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    label->setMinimumWidth(120);
    return label;
}

QGroupBox* group(const char* name, const QString& title)
{
    return named(new QGroupBox(title), QString::fromLatin1(name));
}

// With a parent the frame lies freely on that widget, outside any layout, and must be sized by
// hand; without one it is meant to be placed in a layout.
QFrame* panel(const char* name, QWidget* parent = nullptr)
{
    return named(new QFrame(parent), QString::fromLatin1(name));
}

QHBoxLayout* row(std::initializer_list<QWidget*> widgets)
{
    auto* line = new QHBoxLayout;
    for (QWidget* w : widgets)
        line->addWidget(w);
    // The stretch takes the spare width, so the widgets stay together on the left at their natural
    // size.
    line->addStretch();
    return line;
}

QString tabCaption(const char* word)
{
    return QStringLiteral("   ") + QLatin1String(word) + QStringLiteral("   ");
}

}

void frmPref::buildControls()
{
    setObjectName(QStringLiteral("frmPref"));
    SSTab1 = named(new QTabWidget, QStringLiteral("SSTab1"));
    // The order of these calls fixes the tab numbers, from 0 for General to 5 for the last page.
    // SSTab1_Click() shows its panel on 1 to 3 and the screenshot name carries the number, so a
    // page put in between shifts both.
    SSTab1->addTab(buildGeneralTab(), tabCaption("General"));
    SSTab1->addTab(buildScrollsTab(), tabCaption("Scrolls"));
    SSTab1->addTab(buildVideosTab(), tabCaption("Videos"));
    SSTab1->addTab(buildVerticalAdsTab(), tabCaption("Vertical Ads"));
    SSTab1->addTab(buildBarsTab(), tabCaption("Bars"));
    // In a tab caption a single ampersand marks the shortcut letter; two of them show one.
    SSTab1->addTab(pageRooms = new RoomSettingsPage, tabCaption("Alerts && API"));

    // The ampersand makes S the shortcut letter here, and x on the Exit button below.
    cmdOK = button("cmdOK", QStringLiteral("&Save"));
    cmdCancel = button("cmdCancel", QStringLiteral("E&xit"));
    cmdSupportTicket = button("cmdSupportTicket", QStringLiteral("Support Ticket"));
    auto* layout = new QVBoxLayout(this);
    // Adding the tabs makes them a child of the dialog right away. The floating panels are created
    // after this and so lie above the tabs; created earlier, they would be covered.
    layout->addWidget(SSTab1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdSupportTicket);
    // The stretch in the middle holds the support button at the left edge and Save and Exit at the
    // right.
    buttons->addStretch();
    buttons->addWidget(cmdOK);
    buttons->addWidget(cmdCancel);
    layout->addLayout(buttons);

    // The message panel lies over the tabs; the load places it.
    picMsg = panel("picMsg", this);
    picMsg->setFrameShape(QFrame::Box);
    // A child widget is see-through by default; without its own background the tabs would show
    // through behind the message.
    picMsg->setAutoFillBackground(true);
    lblmsg = named(new QLabel(picMsg), QStringLiteral("lblmsg"));
    lblmsg->setWordWrap(true);
    // This button only hides the panel again, through Command11_Click(); the dialog stays open.
    Command11 = named(new QPushButton(QStringLiteral("OK"), picMsg), QStringLiteral("Command11"));
    auto* msgLayout = new QVBoxLayout(picMsg);
    msgLayout->addWidget(lblmsg);
    msgLayout->addWidget(Command11, 0, Qt::AlignHCenter);
    // The panel is in no layout of the dialog, so nothing else gives it a size.
    picMsg->resize(340, 120);
    // A child that is not hidden by name appears together with its dialog, so the panel is put
    // away until there is a message.
    picMsg->hide();

    // SSTab1_Click() alone shows and hides this panel as the tabs change. It starts hidden because
    // the dialog opens on tab 0, where it does not belong.
    Picture2 = panel("Picture2", this);
    Picture2->resize(120, 40);
    // The decoration has no picture in this build: unframed and let through
    // to the controls below it, it neither shows as an empty box over the
    // tabs nor takes their clicks.
    Picture2->setAttribute(Qt::WA_TransparentForMouseEvents);
    Label37 = named(new QLabel(QStringLiteral("Cadmer player control"), Picture2), QStringLiteral("Label37"));
    // Hidden on its own account, the label stays out of sight even while Picture2 is shown.
    Label37->hide();
    Picture2->hide();

    buildHiddenPanels();
}

QWidget* frmPref::buildGeneralTab()
{
    auto* page = new QWidget;
    chkPlintor = check("chkPlintor", QStringLiteral("Do not log to Plintor"));

    Frame13 = group("Frame13", QStringLiteral("Decklink Volume"));
    Slider1 = named(new QSlider(Qt::Horizontal), QStringLiteral("Slider1"));
    // The range is set before the value, since a slider forces its value into the range it has at
    // that time.
    Slider1->setRange(0, 100);
    Slider1->setValue(10);
    // The starting text repeats the slider's 10 by hand: the handler that keeps the two in step is
    // not connected yet.
    lbldecklinkVol = named(new QLabel(QStringLiteral("10")), QStringLiteral("lbldecklinkVol"));
    auto* volume = new QHBoxLayout(Frame13);
    volume->addWidget(Slider1);
    volume->addWidget(lbldecklinkVol);
    // A hidden widget takes no room in its layout, so the audio group moves up to the top of the
    // column.
    Frame13->hide();

    Frame7 = group("Frame7", QStringLiteral("Audio Channel"));
    const QString audioTips[] = { QStringLiteral("Plays Audio on Both Stereo Channels"),
        QStringLiteral("Plays Audio on Left Stereo Channel"),
        QStringLiteral("Plays Audio on Right Stereo Channel") };
    const QString audioCaptions[]
        = { QStringLiteral("Both"), QStringLiteral("Left"), QStringLiteral("Right") };
    // The group belongs to the dialog and not to the frame, and it does not own the buttons; it
    // only sees to it that one of them is chosen at a time.
    m_audio = new QButtonGroup(this);
    auto* audio = new QHBoxLayout(Frame7);
    for (int i = 0; i < 3; ++i) {
        OptionAudio[i] = named(
            new QRadioButton(audioCaptions[i]), QStringLiteral("OptionAudio(%1)").arg(i), audioTips[i]);
        // The group's id is the same as the array index, so an id from the group can be used
        // directly as the option number. Keep the two equal when adding a choice.
        m_audio->addButton(OptionAudio[i], i);
        audio->addWidget(OptionAudio[i]);
    }
    OptionAudio[0]->setChecked(true);
    Command17 = button("Command17", QStringLiteral("..."));
    audio->addWidget(Command17);
    chkRenderSoundCard = check("chkRenderSoundCard", QStringLiteral("Render to Audio Soundcard"));

    Frame8 = group("Frame8", QStringLiteral("Display Output No"));
    m_display = new QButtonGroup(this);
    auto* display = new QGridLayout(Frame8);
    for (int i = 0; i < 4; ++i) {
        // The captions count from 1 and the indexes from 0: index 3 is the button marked 4, and
        // that is the one OptionDisplay_Click() treats specially.
        OptionDisplay[i]
            = named(new QRadioButton(QString::number(i + 1)), QStringLiteral("OptionDisplay(%1)").arg(i),
                QStringLiteral("Plays Video on Extended Output No %1").arg(i + 1));
        m_display->addButton(OptionDisplay[i], i);
        display->addWidget(OptionDisplay[i], 0, i);
    }
    // This first choice is set before the handlers are connected, so it does not touch the refresh
    // rate.
    OptionDisplay[0]->setChecked(true);
    Command18 = button("Command18", QStringLiteral("..."));
    display->addWidget(Command18, 0, 4);
    txtHz = edit("txtHz");
    // The four buttons and the "..." button fill columns 0 to 4 of the first row. The lines below
    // span all five columns, so that their longer texts do not widen the first button's column.
    display->addLayout(
        row({ text(QStringLiteral("Refresh Rate :")), txtHz, text(QStringLiteral("Hz")) }), 1, 0, 1, 5);
    display->addWidget(text(QStringLiteral("Set to 50 for TV and 60 or 75 for LCD")), 2, 0, 1, 5);
    display->addWidget(text(QStringLiteral("Check your Card Display Settings")), 3, 0, 1, 5);

    Frame5 = group("Frame5", QString());
    Command2 = button("Command2", QStringLiteral("News Based Items"));
    Command9 = button("Command9", QStringLiteral("Set Channel Logos"));
    auto* tools = new QHBoxLayout(Frame5);
    tools->addWidget(Command2);
    tools->addWidget(Command9);

    Frame9 = group("Frame9", QStringLiteral("General"));
    Picture6 = panel("Picture6");
    m_resolution = new QButtonGroup(this);
    auto* resolution = new QHBoxLayout(Picture6);
    // The panel is only a holder without a visible frame; with the usual margins its contents
    // would stand further in than the rows around it. The other holder panels do the same.
    resolution->setContentsMargins(0, 0, 0, 0);
    resolution->addWidget(text(QStringLiteral("Display Output :")));
    const QString resolutions[]
        = { QStringLiteral("800x600"), QStringLiteral("1024x768"), QStringLiteral("720x576") };
    for (int i = 0; i < 3; ++i) {
        OptionRes[i] = named(new QRadioButton(resolutions[i]), QStringLiteral("OptionRes(%1)").arg(i),
            QStringLiteral("Set Out Play Area"));
        m_resolution->addButton(OptionRes[i], i);
        resolution->addWidget(OptionRes[i]);
    }
    // 1024x768 is the starting choice, at index 1 and not at 0 as in the two groups above.
    OptionRes[1]->setChecked(true);
    // The third size keeps its place in the array and in the group, so index 2 stays valid. Code
    // that wants to offer it must both enable and show it.
    OptionRes[2]->setEnabled(false);
    OptionRes[2]->hide();
    Check7 = check("Check7", QStringLiteral("Direct Start Session"),
        QStringLiteral("Starts session when the software starts"));
    OptionDSV = named(new QRadioButton(QStringLiteral("Videos")), QStringLiteral("OptionDSV"),
        QStringLiteral("Starts session with Video Playlist"));
    OptionDSL = named(new QRadioButton(QStringLiteral("Live")), QStringLiteral("OptionDSL"),
        QStringLiteral("Starts session with Live"));
    // These two buttons share their parent, Frame9, with other controls, and the group ties just
    // this pair together. They are added without ids, so Qt gives them negative ones; ask the
    // buttons themselves which is chosen and do not use the id as an index.
    m_directStart = new QButtonGroup(this);
    m_directStart->addButton(OptionDSV);
    m_directStart->addButton(OptionDSL);
    OptionDSV->setChecked(true);
    txtSHUTTime = edit("txtSHUTTime", QStringLiteral("Shuts Down PC at Set Time"));
    txtSwTime = edit("txtSwTime");
    Command19 = button("Command19", QStringLiteral("..."));
    chkRun = check("chkRun", QStringLiteral("Run on Startup"),
        QStringLiteral("Starts the software when your PC starts"));
    TextDrive = edit("TextDrive", QStringLiteral("Select the base drive for networking Eg : M"), 40);
    txtPhoneCode
        = edit("txtPhoneCode", QStringLiteral("Set Password to control the channel Via Telephone Line"), 90);
    // Only the display is masked; text() still returns what was typed, so loading and saving work
    // as with any other box.
    txtPhoneCode->setEchoMode(QLineEdit::Password);
    Check4 = check("Check4", QStringLiteral("Show Time Box"), QStringLiteral("Displays Time Box"));
    auto* general = new QVBoxLayout(Frame9);
    general->addWidget(Picture6);
    general->addLayout(row({ Check7, OptionDSV, OptionDSL }));
    // The "..." button at the end of this row opens the date and time settings of the desktop,
    // since the shutdown hour goes by the PC's clock.
    general->addLayout(
        row({ text(QStringLiteral("Shut PC at")), txtSHUTTime, text(QStringLiteral("Hrs")), Command19 }));
    general->addLayout(row({ text(QStringLiteral("Shut SW at")), txtSwTime, text(QStringLiteral("Hrs")) }));
    // A change of this box by the user writes or removes the autostart entry at once.
    general->addWidget(chkRun);
    general->addLayout(row({ text(QStringLiteral("Base/Network Drive :")), TextDrive }));
    general->addLayout(row({ text(QStringLiteral("Tel Password: ")), txtPhoneCode }));
    general->addWidget(Check4);
    general->addStretch();

    Frame3 = panel("Frame3");
    auto* frame3 = new QGridLayout(Frame3);
    auto* left = new QVBoxLayout;
    // The element type is spelled out because the list mixes several widget classes, and the
    // compiler cannot work out a common type from them. The order in the list is the order on the
    // screen, from top to bottom.
    for (QWidget* w : std::initializer_list<QWidget*> { Frame13, Frame7, chkRenderSoundCard, Frame8, Frame5 })
        left->addWidget(w);
    // The stretch gathers the groups at the top, so a taller right column does not pull them
    // apart.
    left->addStretch();
    frame3->addLayout(left, 0, 0);
    frame3->addWidget(Frame9, 0, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(chkPlintor);
    layout->addWidget(Frame3);
    return page;
}

QWidget* frmPref::buildScrollsTab()
{
    auto* page = new QWidget;
    Frame1 = group("Frame1", QString());
    Check1 = check("Check1", QStringLiteral("Show Scrolls"),
        QStringLiteral("Enable Scrolls at the bottom of the screen"));
    chkTBScrolls = check("chkTBScrolls", QStringLiteral("Time Based Scrolls"),
        QStringLiteral("Runs scrolls as per timings of the day set in Scrolls option"));
    // A click on a row copies its text into Label9, so the label and not the list's selection
    // shows the chosen file.
    File1 = named(new QListWidget, QStringLiteral("File1"), QStringLiteral("Select the Scroll Group file"));
    Label9 = valueLabel("Label9", QStringLiteral("The name of the Scroll Group file that has been selected"));

    Picture8 = panel("Picture8");
    Check640480 = check("Check640480", QStringLiteral("Use 640x480 SWF Settings"));
    txtBannerSWFHeight = edit("txtBannerSWFHeight");
    txtBannerSWFWidth = edit("txtBannerSWFWidth");
    auto* banner = new QVBoxLayout(Picture8);
    banner->setContentsMargins(0, 0, 0, 0);
    banner->addWidget(Check640480);
    banner->addLayout(row({ text(QStringLiteral("SWF Banner HT")), txtBannerSWFHeight,
        text(QStringLiteral("WD")), txtBannerSWFWidth }));

    chkRunTickerWithAnimation
        = check("chkRunTickerWithAnimation", QStringLiteral("Scroll Text and Graphic Together"),
            QStringLiteral("Start the Text Scrolls With the animation"));
    // The caption further down gives 0-576 as the range, but the box itself has no validator and
    // takes any text.
    txtScrollTop = edit(
        "txtScrollTop", QStringLiteral("Set this value for the top position for Scala or FLC Ads only"));
    chkScrollTextBox = check("chkScrollTextBox", QStringLiteral("Show Text BG during Graphic"),
        QStringLiteral(
            "Clicking this option will display the Text Box Back Color when the graphic is being played. "
            "Otherwise it will be  fully transparent."));
    Check6 = check("Check6", QStringLiteral("Do Not Loop SWF Ads"),
        QStringLiteral(
            "Selecting this option will make the scroll halt at the last frame in SWF scrolls and not loop "
            "playing them"));
    chkMakeGraphicsTransparent
        = check("chkMakeGraphicsTransparent", QStringLiteral("Make Black Graphics Transparent"),
            QStringLiteral(
                "If the graphic in scroll has any black portion, this software will make it transparent"));

    Picture7 = panel("Picture7");
    picFLCCOLOR = named(
        new QLabel, QStringLiteral("picFLCCOLOR"), QStringLiteral("Select Transparent color for FLC ads"));
    // The label has no text and would shrink to almost nothing, so its size is fixed.
    picFLCCOLOR->setFixedSize(40, 20);
    picFLCCOLOR->setFrameShape(QFrame::Box);
    // The label serves as a colour sample: its background is painted only with this switch on.
    picFLCCOLOR->setAutoFillBackground(true);
    // Without the filter a press on the sample would never reach eventFilter(), and the colour
    // picker would not open.
    picFLCCOLOR->installEventFilter(this);
    // This label starts empty and goes to the colour picker together with the sample.
    Label4 = named(new QLabel, QStringLiteral("Label4"));
    // Command21_Click() reads this box: it sets the viewer's slider to the output height less this
    // offset and shows the typed text beside it.
    txtFLCOffset
        = edit("txtFLCOffset", QStringLiteral("Used to set the Top position of FLC within the scroll box"));
    Command21 = button("Command21", QStringLiteral("Config FLC"));
    Command4 = button("Command4", QStringLiteral("Config Scala"));
    auto* flc = new QVBoxLayout(Picture7);
    flc->setContentsMargins(0, 0, 0, 0);
    flc->addLayout(row({ text(QStringLiteral("FLC Transparent  Color")), picFLCCOLOR, Label4 }));
    flc->addLayout(row({ text(QStringLiteral("FLC Offset in Pixels")), txtFLCOffset, Command21, Command4 }));

    // The page has two columns, the switches on the left and the list of files on the right.
    auto* frame = new QGridLayout(Frame1);
    auto* switches = new QVBoxLayout;
    switches->addWidget(Check1);
    switches->addWidget(chkTBScrolls);
    switches->addWidget(Picture8);
    switches->addWidget(chkRunTickerWithAnimation);
    switches->addLayout(row({ text(QStringLiteral("Default Scroll Top (0-576)")), txtScrollTop }));
    switches->addWidget(chkScrollTextBox);
    switches->addWidget(Check6);
    switches->addWidget(chkMakeGraphicsTransparent);
    switches->addWidget(Picture7);
    switches->addStretch();
    frame->addLayout(switches, 0, 0);
    auto* files = new QVBoxLayout;
    files->addWidget(File1);
    auto* chosen = new QHBoxLayout;
    chosen->addWidget(text(QStringLiteral("File :")));
    // The stretch factor gives the label the rest of the line. It matters here because
    // valueLabel() asks for no width of its own beyond the minimum.
    chosen->addWidget(Label9, 1);
    files->addLayout(chosen);
    frame->addLayout(files, 0, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame1);
    return page;
}

QWidget* frmPref::buildVideosTab()
{
    auto* page = new QWidget;
    Frame2 = group("Frame2", QString());
    chkAspectRatio = check("chkAspectRatio", QStringLiteral("Keep Aspect Ratio"),
        QStringLiteral("Changes the Aspect Ratio to make Videos Proportionate"));
    chkVideoChroma = check("chkVideoChroma", QStringLiteral("Use Chroma on Video"),
        QStringLiteral("This option enables Chroma Keying on Live Video"));
    chkLoopPL = check("chkLoopPL", QStringLiteral("Loop Playlist"),
        QStringLiteral("In case of Sequenced Playout, This option plays the last saved Playlist in loop"));
    Check19 = check("Check19", QStringLiteral("Play Live at End of Playlist"),
        QStringLiteral(
            "In case of Sequenced Playout, This option switches to Live Source at the end of the playlist"));
    Frame10 = group("Frame10", QStringLiteral("Play Counter"));
    // The four zeros stand in until the first showCounter(), which writes at least four digits as
    // well, so the label's width hardly changes.
    lblCounter = named(new QLabel(QStringLiteral("0000")), QStringLiteral("lblCounter"),
        QStringLiteral(
            "This counter keeps a record of the Current Movie Position and used to resume playback"));
    Command7 = button("Command7", QStringLiteral("Rewind"));
    Command8 = button("Command8", QStringLiteral("Forward"));
    Command1 = button("Command1", QStringLiteral("Reset"));
    auto* counter = new QHBoxLayout(Frame10);
    // The three buttons change the shared play position right away, and the label in front of them
    // shows the result.
    for (QWidget* w : std::initializer_list<QWidget*> { lblCounter, Command7, Command8, Command1 })
        counter->addWidget(w);
    Check5 = check("Check5", QStringLiteral("Time Based Playout"),
        QStringLiteral(
            "This option allows you to play video lists as per the Calendar as against Sequenced Playout"));
    // Hidden but still in use: when code sets this box, its handler clears Check2 and locks or
    // frees it just as a click would.
    Check5->hide();
    Check2 = check("Check2", QStringLiteral("Always skip Videos on delays"),
        QStringLiteral("Used in Sequenced Playout only to skip Time Delayed Video Entries"));
    Check9 = check("Check9", QStringLiteral("Show Picture In Picture"),
        QStringLiteral("Enables showing a Live playout box within a Video Frame"));
    cmdcodecSettings = button("cmdcodecSettings", QStringLiteral("Codec Settings"));
    auto* frame = new QVBoxLayout(Frame2);
    for (QWidget* w : std::initializer_list<QWidget*> {
             chkAspectRatio, chkVideoChroma, chkLoopPL, Check19, Frame10, Check5, Check2, Check9 })
        frame->addWidget(w);
    // Put straight into the column, the button would stretch over its whole width; the row keeps
    // it at its natural size.
    frame->addLayout(row({ cmdcodecSettings }));
    Check3 = check("Check3", QStringLiteral("Show Magic Bars"),
        QStringLiteral("Shows Graphics to hide Logos in Videos"));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame2);
    // This box stands outside the frame. Unlike its neighbours on this tab it is a live switch:
    // while the output is on air it shows or hides the bars at once.
    layout->addWidget(Check3);
    layout->addStretch();
    return page;
}

QWidget* frmPref::buildVerticalAdsTab()
{
    auto* page = new QWidget;
    Picture11 = panel("Picture11");
    lblAdFileName = valueLabel("lblAdFileName");
    auto* ad = new QHBoxLayout(Picture11);
    ad->setContentsMargins(0, 0, 0, 0);
    ad->addWidget(text(QStringLiteral("Background Ad File :")));
    ad->addWidget(lblAdFileName, 1);

    Frame4 = group("Frame4", QString());
    txtVTop = edit("txtVTop");
    txtVLeft = edit("txtVLeft");
    txtVWidth = edit("txtVWidth");
    txtVHeight = edit("txtVHeight");
    txtAdTop = edit("txtAdTop");
    txtAdLeft = edit("txtAdLeft");
    txtAdWidth = edit("txtAdWidth");
    txtAdHeight = edit("txtAdHeight");
    auto* boxes = new QGridLayout;
    // The headings go by position. Both loops below must list their boxes as Top, Left, Width,
    // Height, or a number would stand under the wrong heading.
    const char* headings[] = { "Top", "Left", "Width", "Height" };
    // The headings start at column 1, since column 0 holds the names of the two lines.
    for (int i = 0; i < 4; ++i)
        boxes->addWidget(text(QLatin1String(headings[i])), 0, i + 1);
    boxes->addWidget(text(QStringLiteral("Video/Live")), 1, 0);
    boxes->addWidget(text(QStringLiteral("Back Ad")), 2, 0);
    int column = 1;
    for (QLineEdit* box : { txtVTop, txtVLeft, txtVWidth, txtVHeight })
        boxes->addWidget(box, 1, column++);
    // The counter goes back to 1 so that the second line starts under Top again.
    column = 1;
    for (QLineEdit* box : { txtAdTop, txtAdLeft, txtAdWidth, txtAdHeight })
        boxes->addWidget(box, 2, column++);

    PicScreen = panel("PicScreen");
    // Command6_Click() scales the frame to exactly this size. Change 240 x 192 here and the same
    // numbers must change there, or the preview is drawn out of proportion.
    PicScreen->setFixedSize(240, 192);
    PicScreen->setFrameShape(QFrame::Box);
    // The inner box is a child of the preview and in no layout, so a geometry set by hand stays.
    // Its position counts from the preview's corner, and whatever reaches beyond the preview is
    // cut off.
    picVideo = panel("picVideo", PicScreen);
    picVideo->setFrameShape(QFrame::Box);
    picVideo->setAutoFillBackground(true);
    picVideo->setStyleSheet(QStringLiteral("background-color: #404080"));
    Label19 = named(new QLabel, QStringLiteral("Label19"));
    Label20 = named(new QLabel, QStringLiteral("Label20"));
    // The start button stores this number in a 16-bit setting, so it refuses anything outside
    // -32768 to 32767.
    txtCompressInterval = edit("txtCompressInterval");
    txtCompressDurn = edit("txtCompressDurn");
    cmdStart = button("cmdStart", QStringLiteral("Start"));
    fileVbanners = named(new QListWidget, QStringLiteral("fileVbanners"));
    // Apply trims the width and height that reach beyond the frame and then moves the preview box.
    // It works on the boxes only and stores nothing.
    Command6 = button("Command6", QStringLiteral("Apply"));
    Command10 = button("Command10", QStringLiteral("Reset"));
    Command16 = button("Command16", QStringLiteral("View Folder"));
    Command20 = button("Command20", QStringLiteral("Time Based"));
    chkVertFillers = check("chkVertFillers", QStringLiteral("Run Vertical Ads during Fillers"));

    auto* frame = new QGridLayout(Frame4);
    auto* settings = new QVBoxLayout;
    settings->addLayout(boxes);
    // The two labels start empty, so the line shows only its caption and the "x" until they are
    // given their text.
    settings->addLayout(
        row({ text(QStringLiteral("Screen :")), Label19, text(QStringLiteral("x")), Label20 }));
    settings->addLayout(row({ text(QStringLiteral("Compress every")), txtCompressInterval,
        text(QStringLiteral("Seconds")), cmdStart }));
    settings->addLayout(
        row({ text(QStringLiteral("Compress For")), txtCompressDurn, text(QStringLiteral("Seconds")) }));
    settings->addWidget(chkVertFillers);
    settings->addLayout(row({ Command6, Command10, Command16, Command20 }));
    settings->addStretch();
    frame->addLayout(settings, 0, 0);
    auto* right = new QVBoxLayout;
    right->addWidget(PicScreen);
    right->addWidget(fileVbanners);
    frame->addLayout(right, 0, 1);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Picture11);
    layout->addWidget(Frame4);
    return page;
}

QWidget* frmPref::buildBarsTab()
{
    auto* page = new QWidget;
    Frame11 = group("Frame11", QStringLiteral("Now Next Video Bar"));
    Frame11->setToolTip(
        QStringLiteral("Video Info Bar displays 'You Are Watching' and 'Coming Up Next' Video Names"));
    // While this box is cleared, the gap field beside it holds 0 and is locked.
    Check10 = check("Check10", QStringLiteral("Now Next Video Bar"));
    txtVideoBarGap = edit("txtVideoBarGap", QStringLiteral("Set the Time Gap between Coming Up Bars"));
    Label3 = named(new QLabel(QStringLiteral("Animation  File :")), QStringLiteral("Label3"),
        QStringLiteral(
            "yhe Flash File for Coming Up Bar (The Design Ratio must be 1:3 preferable 390 x 130 Pixels)"));
    // The label is the only place in the dialog where the path is kept: the PNG button and the bar
    // preview both read it from here.
    lblSkinName = valueLabel("lblSkinName");
    cmdOpenPNG2 = button("cmdOpenPNG2", QStringLiteral("PNG"));
    cmdOpenSWF = button("cmdOpenSWF", QStringLiteral("SWF"));
    auto* bar = new QVBoxLayout(Frame11);
    bar->addLayout(row(
        { Check10, text(QStringLiteral("Show every")), txtVideoBarGap, text(QStringLiteral("Minutes")) }));
    auto* skin = new QHBoxLayout;
    skin->addWidget(Label3);
    skin->addWidget(lblSkinName, 1);
    skin->addWidget(cmdOpenPNG2);
    skin->addWidget(cmdOpenSWF);
    bar->addLayout(skin);

    Frame6 = group("Frame6", QString());
    cmbNowfont = named(new QComboBox, QStringLiteral("cmbNowfont"));
    // Being editable, the box can hold a font name that is not in its list, so a stored name
    // survives on a machine without that font. barTiming() reads the text and not the chosen row.
    cmbNowfont->setEditable(true);
    cmbNowfont->setMinimumWidth(180); // room for a font name
    txtNowTextSize = edit("txtNowTextSize");
    // The caption is left empty because the word stands in front of the box, as a label of its own
    // in the row below.
    chkNowItalics = check("chkNowItalics", QString(), QStringLiteral("Now text in italics"));
    chkFillerNames = check("chkFillerNames", QStringLiteral("Show 'Now Box' for Fillers"),
        QStringLiteral(
            "This option displays the Video File Being played continously on the sreen even for Fillers"));
    // Also a live switch, but it waits until the load is done, so opening the dialog does not
    // touch the picture on air.
    chkContMovName = check("chkContMovName", QStringLiteral("Show 'Now' Box Always"),
        QStringLiteral("This option displays the Video File Being played continously on the sreen"));
    fraNowBox = group("fraNowBox", QStringLiteral("'Now' box"));
    lblPNGBG = valueLabel("lblPNGBG");
    cmdOpenPNG = button("cmdOpenPNG", QStringLiteral("PNG"));
    auto* nowBox = new QHBoxLayout(fraNowBox);
    nowBox->addWidget(text(QStringLiteral("PNG Background File :")));
    nowBox->addWidget(lblPNGBG, 1);
    nowBox->addWidget(cmdOpenPNG);
    fraBackIn = group("fraBackIn", QStringLiteral("'Back In' Display"));
    txtBackInCountDown = edit("txtBackInCountDown");
    lblBackInPNG = valueLabel("lblBackInPNG");
    Command13 = button("Command13", QStringLiteral("PNG"));
    auto* backIn = new QGridLayout(fraBackIn);
    // The countdown line spans all three columns; in the first column alone it would push the path
    // label below it far to the right.
    backIn->addLayout(row({ text(QStringLiteral("Countdown Seconds :")), txtBackInCountDown }), 0, 0, 1, 3);
    backIn->addWidget(text(QStringLiteral("PNG Background File :")), 1, 0);
    backIn->addWidget(lblBackInPNG, 1, 1);
    backIn->addWidget(Command13, 1, 2);
    // Only the middle column grows, so the spare width goes to the path and not to the caption or
    // the button.
    backIn->setColumnStretch(1, 1);
    auto* frame = new QVBoxLayout(Frame6);
    frame->addLayout(row({ text(QStringLiteral("Font :")), cmbNowfont, text(QStringLiteral("Font Size: ")),
        txtNowTextSize, text(QStringLiteral("Italics:")), chkNowItalics }));
    frame->addWidget(chkFillerNames);
    frame->addWidget(chkContMovName);
    frame->addWidget(fraNowBox);
    frame->addWidget(fraBackIn);

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(Frame11);
    layout->addWidget(Frame6);
    layout->addStretch();
    return page;
}

// Panels that lie beyond the dialog's right edge: their boxes carry values
// from the load to Save, and the bar preview writes into the timing boxes.
void frmPref::buildHiddenPanels()
{
    // The panel is a child of the dialog but in none of its layouts, so it takes no room and can
    // be hidden without moving anything. The dialog still owns it and deletes it.
    Picture12 = panel("Picture12", this);
    auto* timing = new QGridLayout(Picture12);
    // Puts a caption and its box side by side and returns the box for the member. The last
    // argument counts pairs, not columns: 0 uses grid columns 0 and 1, 1 uses columns 2 and 3.
    auto timingBox = [&](const char* name, const char* caption, int r, int c) {
        QLineEdit* box = edit(name);
        timing->addWidget(text(QLatin1String(caption)), r, c * 2);
        timing->addWidget(box, r, c * 2 + 1);
        return box;
    };
    // barTiming() reads the boxes of this panel and takeBarTiming() writes them, so the user edits
    // them in the bar preview and not here.
    txtNNMarginTop = timingBox("txtNNMarginTop", "Now Next Top", 0, 0);
    txtNNMarginLeft = timingBox("txtNNMarginLeft", "Now Next Left", 0, 1);
    txtNowIn = timingBox("txtNowIn", "Now In", 1, 0);
    txtNowOut = timingBox("txtNowOut", "Now Out", 1, 1);
    txtNextIn = timingBox("txtNextIn", "Next In", 2, 0);
    txtNextOut = timingBox("txtNextOut", "Next Out", 2, 1);
    txtBackInMarginTop = timingBox("txtBackInMarginTop", "Back In Top", 3, 0);
    txtBackInMarginLeft = timingBox("txtBackInMarginLeft", "Back In Left", 3, 1);
    txtBackinIn = timingBox("txtBackinIn", "Back In In", 4, 0);
    txtBackinOut = timingBox("txtBackinOut", "Back In Out", 4, 1);
    // In this last pair Left comes before Top, the other way round from the margin pairs above.
    txtOnlyNowLeft = timingBox("txtOnlyNowLeft", "Now Box Left", 5, 0);
    txtOnlyNowTop = timingBox("txtOnlyNowTop", "Now Box Top", 5, 1);

    Picture10 = panel("Picture10", this);
    // The empty braces stand for no hint; they are needed only to reach the width that follows.
    txtPollQn = edit("txtPollQn", {}, 400);
    txtPollServiceId = edit("txtPollServiceId", {}, 120);
    chkPoll = check("chkPoll", QStringLiteral("Show Polls"));
    Command15 = button("Command15", QStringLiteral("Login"));
    Command14 = button("Command14", QStringLiteral("Reset Polls"));
    auto* poll = new QVBoxLayout(Picture10);
    poll->addLayout(row({ text(QStringLiteral("Question :")), txtPollQn }));
    poll->addLayout(row({ txtPollServiceId, chkPoll, Command15, Command14 }));

    Picture1 = panel("Picture1", this);
    // An array of one, and its name still carries the index as the other arrays' names do.
    cmbFont[0] = named(new QComboBox, QStringLiteral("cmbFont(0)"));
    // A new size changes the font of the question field, which lies in another panel. Both must
    // exist before the handlers are connected.
    txtEmSize = edit("txtEmSize");
    txtPollY = named(new QLabel, QStringLiteral("txtPollY"));
    txtPollN = named(new QLabel, QStringLiteral("txtPollN"));
    auto* pollText = new QHBoxLayout(Picture1);
    for (QWidget* w : std::initializer_list<QWidget*> { cmbFont[0], text(QStringLiteral("Size")), txtEmSize,
             text(QStringLiteral("YES :")), txtPollY, text(QStringLiteral("NO :")), txtPollN })
        pollText->addWidget(w);

    for (QFrame* hidden : { Picture12, Picture10, Picture1 }) {
        // No layout of the dialog sizes these panels, so each takes the size its own contents ask
        // for.
        hidden->adjustSize();
        // Without this call the panels would appear with the dialog, on top of the tabs. Hidden
        // boxes keep their text and can be read and set as usual.
        hidden->hide();
    }
}
