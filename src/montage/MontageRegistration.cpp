/*
 * Connects the layout buttons' press and face functions to the live views panel and registers how
 * the custom layout window is created and loaded.
 */
#include "montage/MontageRegistration.h"

#include "core/Forms.h"
#include "live/frmMontages.h"
#include "montage/MontageFaces.h"
#include "montage/MontagePress.h"
#include "montage/frmCustomLayout.h"

void registerMontageAtStartUp()
{
    frmMontages::setLayoutPress(pressLayoutButton);
    frmMontages::setLayoutFace(MontageFaces::face);
    Forms::registerWindow(frmCustomLayout::WindowName, [] {
        auto* window = new frmCustomLayout;
        window->Form_Load();
        return window;
    });
}
