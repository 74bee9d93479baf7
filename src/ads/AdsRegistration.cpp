#include "AdsRegistration.h"

#include "AdFilesForBand.h"

void registerAdsAtStartUp() { ScrollAdFiles::install(std::make_unique<AdFilesForBand>()); }
