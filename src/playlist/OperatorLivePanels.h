#pragma once

#include <QString>
#include <functional>

class Cadmer;
class frmMovieData;

// The live and chroma panels of the operator window (its "Live Video" and
// "Chroma Keying" pages) belong to the live inputs, which build them into the
// window as it is built. What the window and the output window ask of them
// goes through this face; until the live inputs register their builder the
// face does nothing.
class OperatorLivePanels {
public:
    virtual ~OperatorLivePanels();

    // The live panel's Stop (cmdStopVideoDuringLive_Click); also the end of a
    // clip or timed ad over live, which the output window hands over.
    virtual void cmdStopVideoDuringLive_Click() { }
    // The clip over live after the library opened its selection in the preview.
    virtual void LoadPreviewForLive() { }
    // The live panel's preview player, nullptr without a panel.
    virtual Cadmer* Cadmer1Live() { return nullptr; }
    // LBLTIME, the minutes left of the running LIVE or BLANK entry, and
    // picLiveStatus, the box around it and the Extend button.
    virtual void setMinutesLeft(const QString&) { }
    virtual QString minutesLeft() { return {}; }
    virtual void setLiveStatusVisible(bool) { }

    // Builds the panels into `window`; they belong to the window. nullptr: none.
    using Builder = std::function<OperatorLivePanels*(frmMovieData& window)>;
    static void setBuilder(Builder builder);
    static OperatorLivePanels* build(frmMovieData& window);
};
