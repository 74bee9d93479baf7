#pragma once

class frmMovieData;

// The operator window's buttons that open the feeds' windows: "Cricket"
// (both of them) opens the score panel and "Stream" the streaming login,
// each only while the channel is on air.
namespace OperatorFeedButtons {

void attach(frmMovieData& window);

void Command22_Click();
void cmdStream_Click();

}
