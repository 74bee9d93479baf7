#include "montage/MontageRegistration.h"

#include "live/frmMontages.h"
#include "montage/MontagePress.h"

void registerMontageAtStartUp() { frmMontages::setLayoutPress(pressLayoutButton); }
