#include "app/ProgramStartUp.h"
#include "core/Forms.h"

#include <gtest/gtest.h>

// The windows that the menu, the operator window and the output window open
// by name are there once the program's start-up has run.
TEST(ProgramStartUp, RegistersTheWindowsTheProgramOpensByName)
{
    registerProgramAtStartUp();
    for (const char* name : { "frmMovieData", "frmCat", "frmMakeScript", "frmPref", "frmScriptsForEdit" })
        EXPECT_TRUE(Forms::isRegistered(QString::fromLatin1(name))) << name;
    Forms::unloadAll();
}
