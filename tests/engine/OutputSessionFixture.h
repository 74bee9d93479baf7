#pragma once

#include "core/Forms.h"
#include "engine/Links.h"
#include "engine/OutputRegistration.h"
#include "playlist/OperatorWindowFixture.h"
#include "playlist/OutputWindow.h"

// The operator window with the output window its Start Play loads, both on
// the recording players and with every link at its placeholder.
class OutputSessionTest : public OperatorWindowTest {
protected:
    void SetUp() override
    {
        OperatorWindowTest::SetUp();
        Links::resetAll();
        App.ScaleX = App.ScaleY = 1;
        registerOutputWindow();
    }
    void TearDown() override
    {
        OperatorWindowTest::TearDown();
        Forms::unloadAll();
        OutputWindows::setFactory({});
        Links::resetAll();
    }

    // The output's main player, while the output window is loaded.
    CadmerDouble& output() { return *static_cast<CadmerDouble*>(window().outputWindow()->Cadmer1()); }
};
