#pragma once

class frmMovieData;

// The operator's Compress/Expand button of the squeeze-back, laid on the
// operator window's Online Changes page.
namespace CompressButton {
void attach(frmMovieData& window);
}
