#pragma once

#include <QString>
#include <functional>

// Facts the start-up fixes that the shared dialogs read: the data folder
// ("D:\Pellior", Windows form) and the edition's display name. The start-up
// names where they come from; until then the data folder is "C:\" and the
// edition "Pellior".
namespace UiContext {

using Source = std::function<QString()>;

void setDataFolderSource(Source source);
void setEditionNameSource(Source source);

QString dataFolder();
QString editionDisplayName();

}
