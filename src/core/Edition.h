#pragma once

#include <QString>

struct AppGlobals;

// The editions one build of the program can run as, chosen once at start from
// the product name, and every value and window change that follows from it.
namespace Edition {

enum class Kind {
    None,
    News,
    NewsPro,
    Movie,
    MoviePlus,
    Video,
    Video2,
    Live,
    Sports,
    Game,
    Request,
    Stream,
    HD,
    Info,
    Radio
};

// How the support label of the main menu is shown.
enum class SupportLabel { Default, NewsPlace, Hidden };

struct Profile {
    Kind kind = Kind::None;

    // Main menu: the panel shown at (0, 0), empty for none; the default
    // panel's own picture; whether the panel is raised over the others.
    QString panel;
    QString defaultPanelPicture;
    bool panelToFront = false;
    bool hideDefaultPanel = false;
    bool bannerHidden = false;
    bool bannerMoved = false;
    bool heightToDefaultPanel = false;
    bool yearLabelsHidden = false;
    SupportLabel supportLabel = SupportLabel::Default;

    QString applicationTitle; // empty: the build's title stays
    QString folderText; // ":\Pellior3"; empty with dataInProgramFolder
    bool dataInProgramFolder = false;
    QString iniName;
    QString displayName;
    QString captionWord;
    bool captionShowsDisplayUnit = false;
    quint16 guardPort = 8000;
};

// The product name this build carries.
QString productName();

// The edition of a product name; the comparison is exact. A name outside the
// table gives Kind::None with no flag set and empty names.
Profile choose(const QString& productName);

// Sets the fourteen edition flags of `app` for `kind` (both flags of the
// movie-plus and older video builds), and NativeResolutionMode for the video builds.
void setFlags(AppGlobals& app, Kind kind);

// The main window's caption: word, " Ver ", version and, where the edition
// shows it, the display unit.
QString caption(const Profile& profile, int major, int minor, int revision, int displayUnit);

}
