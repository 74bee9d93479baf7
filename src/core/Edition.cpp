#include "Edition.h"

#include "core/AppGlobals.h"

namespace Edition {

namespace {

Profile movieProfile()
{
    Profile p;
    p.panel = QStringLiteral("Picture1");
    p.defaultPanelPicture = QStringLiteral("Picture1");
    p.heightToDefaultPanel = true;
    p.folderText = QStringLiteral(":\\OST5");
    p.iniName = QStringLiteral("ost.ini");
    p.displayName = QStringLiteral("Ostrand 5");
    p.captionWord = QStringLiteral("Ostrand");
    p.captionShowsDisplayUnit = true;
    return p;
}

Profile videoProfile(const QString& folder, const QString& picture)
{
    Profile p;
    p.bannerMoved = true;
    p.panel = QStringLiteral("Picture1");
    p.defaultPanelPicture = picture;
    p.folderText = folder;
    p.iniName = QStringLiteral("kett.ini");
    p.displayName = QStringLiteral("Ketterel");
    p.captionWord = QStringLiteral("Ketterel");
    return p;
}

// An edition with a menu panel of its own; the default panel loses its picture.
Profile panelProfile(const QString& panel, const QString& title, const QString& folder, const QString& ini,
    const QString& display, const QString& word)
{
    Profile p;
    p.panel = panel;
    p.applicationTitle = title;
    p.folderText = folder;
    p.iniName = ini;
    p.displayName = display;
    p.captionWord = word;
    p.captionShowsDisplayUnit = true;
    return p;
}

}

QString productName() { return QStringLiteral("Pellior3"); }

Profile choose(const QString& name)
{
    Profile p;
    if (name == u"Ketterel3") {
        p = videoProfile(QStringLiteral(":\\KETTEREL3"), QStringLiteral("Picture8"));
        p.kind = Kind::Video;
    } else if (name == u"Ketterel2") {
        p = videoProfile(QStringLiteral(":\\KETTEREL2"), QStringLiteral("PictureKetterel"));
        p.kind = Kind::Video2;
    } else if (name == u"LiveVorlaine3") {
        p = panelProfile(
            "picJW", "Live Vorlaine", ":\\LiveVorlaine3", "lvorn.ini", "Live Vorlaine", "Live Vorlaine");
        p.kind = Kind::Live;
        p.supportLabel = SupportLabel::Hidden;
        p.guardPort = 8700;
    } else if (name == u"Dravik2018") {
        p = panelProfile("picCscore", "Dravik", ":\\Dravik", "sports.ini", "Dravik", "Dravik");
        p.kind = Kind::Sports;
        p.panelToFront = true;
        p.supportLabel = SupportLabel::Hidden;
    } else if (name == u"Ostrand5" || name == u"Ostrand4") {
        p = movieProfile();
        p.kind = Kind::Movie;
    } else if (name == u"LottrelPlay") {
        p = movieProfile();
        p.kind = Kind::Game;
        p.heightToDefaultPanel = false;
        p.defaultPanelPicture = QStringLiteral("picLottrel");
        p.yearLabelsHidden = true;
        p.folderText = QStringLiteral(":\\Lottrel5");
        p.iniName = QStringLiteral("lottrel.ini");
        p.displayName = QStringLiteral("LottrelPlay 5");
        p.captionWord = QStringLiteral("LottrelPlay");
        p.captionShowsDisplayUnit = false;
    } else if (name == u"Ostrand5P") {
        p = movieProfile();
        p.kind = Kind::MoviePlus;
        p.captionWord = QStringLiteral("Ostrand Plus");
        p.captionShowsDisplayUnit = false;
    } else if (name == u"Pellior3") {
        p = panelProfile("picPelr", "Pellior", ":\\Pellior3", "pelr.ini", "Pellior 3", "Pellior");
        p.kind = Kind::News;
        p.bannerHidden = true;
        p.supportLabel = SupportLabel::NewsPlace;
    } else if (name == u"Sablon3") {
        // The request edition has no display name and borrows the movie caption.
        p = panelProfile("picSBL", "Sablon", ":\\sbl3", "SBL3.ini", QString(), "Ostrand");
        p.kind = Kind::Request;
        p.bannerHidden = true;
        p.hideDefaultPanel = true;
    } else if (name == u"PelliorPro") {
        p = panelProfile(
            "picPelrplus", "Pellior Pro", ":\\PelliorPro", "pelr.ini", "Pellior Pro", "Pellior Pro");
        p.kind = Kind::NewsPro;
        p.supportLabel = SupportLabel::NewsPlace;
    } else if (name == u"Fenlow2") {
        p = panelProfile("picWendle", "Fenlow", QString(), "wendle.ini", "Fenlow 2", "Fenlow");
        p.kind = Kind::Stream;
        p.dataInProgramFolder = true;
        p.hideDefaultPanel = true;
    } else if (name == u"Brivane3") {
        p = panelProfile("picBrivane", "Brivane", ":\\Brivane3", "brivane.ini", "Brivane 3", "Brivane");
        p.kind = Kind::HD;
        p.panelToFront = true;
    } else if (name == u"Quorrel5") {
        p = panelProfile("picQuorrel", "Quorrel", ":\\Quorrel5", "qorl.ini", "Quorrel 5", "Quorrel");
        p.kind = Kind::Info;
        p.panelToFront = true;
        p.supportLabel = SupportLabel::Hidden;
    } else if (name == u"Tolvern2") {
        p = panelProfile("picTolvern", "Tolvern", ":\\Tolvern2", "tolv.ini", "Tolvern 2", "Tolvern ");
        p.kind = Kind::Radio;
        p.captionShowsDisplayUnit = false;
    } else {
        // No edition: no panel, no folder, the movie caption.
        p.captionWord = QStringLiteral("Ostrand");
        p.captionShowsDisplayUnit = true;
    }
    return p;
}

void setFlags(AppGlobals& app, Kind kind)
{
    app.EditionNews = kind == Kind::News;
    app.EditionNewsPro = kind == Kind::NewsPro;
    app.EditionMovie = kind == Kind::Movie || kind == Kind::MoviePlus;
    app.EditionMoviePlus = kind == Kind::MoviePlus;
    app.EditionVideo = kind == Kind::Video || kind == Kind::Video2;
    app.EditionVideo2 = kind == Kind::Video2;
    app.EditionLive = kind == Kind::Live;
    app.EditionSports = kind == Kind::Sports;
    app.EditionGame = kind == Kind::Game;
    app.EditionRequest = kind == Kind::Request;
    app.EditionStream = kind == Kind::Stream;
    app.EditionHD = kind == Kind::HD;
    app.EditionInfo = kind == Kind::Info;
    app.EditionRadio = kind == Kind::Radio;
    if (app.EditionVideo) app.NativeResolutionMode = 1;
}

QString caption(const Profile& profile, int major, int minor, int revision, int displayUnit)
{
    QString text = profile.captionWord + QStringLiteral(" Ver ") + QString::number(major) + u'.'
        + QString::number(minor) + u'.' + QString::number(revision);
    if (profile.captionShowsDisplayUnit)
        text += QStringLiteral("    Display Screen : ") + QString::number(displayUnit);
    return text;
}

}
