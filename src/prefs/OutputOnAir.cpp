#include "OutputOnAir.h"

#include "engine/Links.h"
#include "engine/OperatorLink.h"
#include "engine/frmPlay.h"
#include "playlist/OutputWindow.h"
#include "playlist/frmMovieData.h"

namespace OutputOnAir {

bool onAir() { return Links::call(&OperatorLink::OnAirFlag) == 1; }

frmPlay* window()
{
    const frmMovieData* operatorWindow = frmMovieData::loaded();
    OutputWindow* output = operatorWindow ? operatorWindow->outputWindow() : nullptr;
    return output ? qobject_cast<frmPlay*>(output->widget()) : nullptr;
}

}
