#include "NewsRegistration.h"

#include "BarTimingRequest.h"
#include "BreakingNews.h"
#include "FlashNewsLines.h"
#include "NewsLines.h"
#include "core/Forms.h"
#include "engine/Links.h"
#include "engine/NewsLink.h"
#include "engine/frmPlay.h"
#include "frmEditNotepad.h"
#include "frmEditRTFNews.h"
#include "frmNewsRelevant.h"
#include "frmShowPNG.h"
#include "frmTelePromter.h"
#include "overlays/LayerEvents.h"
#include "platform/SharedHelpers.h"
#include "ui/frmBrowse.h"
#include "ui/frmColorPicker.h"

namespace {

frmNewsRelevant* newsSettings()
{
    return Forms::find<frmNewsRelevant>(QLatin1String(frmNewsRelevant::WindowName));
}

template <class Window> void registerWindow(const char* name)
{
    Forms::registerWindow(QLatin1String(name), [] {
        auto* window = new Window;
        window->Form_Load();
        return window;
    });
}

frmEditRTFNews* messageEditor()
{
    return Forms::find<frmEditRTFNews>(QLatin1String(frmEditRTFNews::WindowName));
}

NewsLines* lines() { return NewsLines::of(frmPlay::loaded()); }
BreakingNews* breaking() { return BreakingNews::of(frmPlay::loaded()); }

// The news of the loaded output window; without one, nothing.
class NewsOnAir : public NewsLink {
public:
    void RefreshInfoLines() override
    {
        if (NewsLines* l = lines()) l->RefreshInfoLines();
    }
    void HideInfoLinesOnly() override
    {
        if (NewsLines* l = lines()) l->HideInfoLinesOnly();
    }
    void tmrFlashNews_START(int i) override
    {
        if (NewsLines* l = lines()) l->tmrFlashNews_START(i);
    }
    int InfoLineStarted(int line) override
    {
        const NewsLines* l = lines();
        return l && line >= 1 && line <= 4 ? l->InfoLineStarted[size_t(line - 1)] : 0;
    }
    void ShowBreakingNews(int show) override
    {
        if (BreakingNews* b = breaking()) b->ShowBreakingNews(show);
    }
    void setBreakingNewsWanted(int wanted) override
    {
        if (BreakingNews* b = breaking()) b->BreakingNewsWanted = quint8(wanted);
    }
    int BreakingNewsWanted() override { return breaking() ? breaking()->BreakingNewsWanted : 0; }
    void setBreakingNewsOnAir(int onAir) override
    {
        if (BreakingNews* b = breaking()) b->BreakingNewsOnAir = quint8(onAir);
    }
    int BreakingNewsOnAir() override { return breaking() ? breaking()->BreakingNewsOnAir : 0; }
    QString BreakingNewsTemplateKind() override
    {
        return breaking() ? breaking()->BreakingNewsTemplateKind : QString();
    }
    QString BreakingNewsLine(int index) override
    {
        const BreakingNews* b = breaking();
        return b && index >= 0 && index < BreakingNews::Slots ? b->BreakingNewsLines[size_t(index)]
                                                              : QString();
    }
    void LoadNewsLines(int which) override
    {
        if (FlashNewsLines* f = FlashNewsLines::of(frmPlay::loaded())) f->LoadNewsLines(which);
    }
    // The flash news lines stand still: their tickers have nothing to move.
    void startFlashNewsTimer(int) override { }
};

}

void registerNewsAtStartUp()
{
    registerWindow<frmNewsRelevant>(frmNewsRelevant::WindowName);
    registerWindow<frmEditRTFNews>(frmEditRTFNews::WindowName);
    registerWindow<frmEditNotepad>(frmEditNotepad::WindowName);
    registerWindow<frmTelePromter>(frmTelePromter::WindowName);
    registerWindow<frmMirror>(frmMirror::WindowName);
    registerWindow<frmMakeInfoLine>(frmMakeInfoLine::WindowName);
    registerWindow<frmShowPNG>(frmShowPNG::WindowName);
    BarPreview::setOwner(QStringLiteral("BREAKING"),
        { [] {
             const frmNewsRelevant* settings = newsSettings();
             return settings ? std::optional(settings->breakingNewsBarRequest()) : std::nullopt;
         },
            [](const BarTimingRequest& confirmed) {
                if (frmNewsRelevant* settings = newsSettings()) settings->takeBreakingNewsBar(confirmed);
            } });
    frmBrowse::setBarPreviewOpener(&BarPreview::openOnFile);
    ReplyRoutes::setInput(QStringLiteral("FN"), [](QString& name) {
        if (frmEditRTFNews* editor = messageEditor()) editor->SaveFilex(name);
    });
    ReplyRoutes::setBrowse(QStringLiteral("3"), [](QString& path) {
        if (frmEditRTFNews* editor = messageEditor()) editor->CD3(path);
    });
    ColorPickRequest::setModeCall(QStringLiteral("BGCOLOR"), [] {
        if (frmEditRTFNews* editor = messageEditor()) editor->RefreshSamples();
    });
    ReplyRoutes::setBrowse(QStringLiteral("4"), [](QString& path) {
        if (frmNewsRelevant* settings = newsSettings()) settings->CD4(path);
    });
    ReplyRoutes::setBrowse(QStringLiteral("6"), [](QString& path) {
        if (frmNewsRelevant* settings = newsSettings()) settings->CD6(path);
    });
    Links::install<NewsLink>(std::make_unique<NewsOnAir>());
    LayerEvents::setPassEnded(QStringLiteral("news lines"), [](int layer) {
        NewsLines* l = lines();
        return l && l->layerPassEnded(layer);
    });
    LayerEvents::setSequenceEnded(QStringLiteral("breaking news"), [](int layer) {
        BreakingNews* b = breaking();
        return b && b->sequenceEnded(layer);
    });
}
