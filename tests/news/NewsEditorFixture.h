#pragma once

#include "NewsFixture.h"
#include "core/Forms.h"
#include "news/NewsRegistration.h"
#include "news/frmEditRTFNews.h"
#include "news/frmNewsRelevant.h"
#include "ui/SharedFields.h"

#include <QCoreApplication>
#include <QPushButton>

// The news windows registered, with one installed font, for tests that open
// the news-line editor as the operator does.
class NewsEditorFixture : public NewsFixture {
protected:
    NewsEditorFixture()
    {
        FontNames = QStringList { "Arial" };
        FontCount = 1;
        registerNewsAtStartUp();
    }
    ~NewsEditorFixture() override
    {
        Forms::unloadAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The editor as the news settings window's Edit opens it for `line`.
    frmEditRTFNews& editLine(int line)
    {
        auto* settings = qobject_cast<frmNewsRelevant*>(Forms::show(frmNewsRelevant::WindowName));
        settings->cmdEditLine[size_t(line - 1)]->click();
        return *Forms::find<frmEditRTFNews>(frmEditRTFNews::WindowName);
    }
};
