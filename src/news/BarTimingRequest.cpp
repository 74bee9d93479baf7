/*
 * Keeps a table from mode to the callbacks of the window that holds that mode's values, and
 * carries requests between that window and the preview. Owners must register before their values
 * can be read or confirmed ones handed back. A mode nobody registered is no error: the lookups
 * answer with nothing or false.
 */
#include "BarTimingRequest.h"

#include "core/Forms.h"
#include "frmShowPNG.h"

#include <QHash>
#include <QLabel>

namespace {
QHash<QString, BarTimingOwner>& owners()
{
    static QHash<QString, BarTimingOwner> registered;
    return registered;
}
}

void BarPreview::setOwner(const QString& mode, BarTimingOwner owner)
{
    owners().insert(mode, std::move(owner));
}

std::optional<BarTimingRequest> BarPreview::ownerValues(const QString& mode)
{
    const auto found = owners().constFind(mode);
    if (found == owners().constEnd() || !found->values) return std::nullopt;
    std::optional<BarTimingRequest> values = found->values();
    // The key looked up replaces whatever mode the owner filled in, so a later reply finds the
    // same owner.
    if (values) values->mode = mode;
    return values;
}

bool BarPreview::reply(const BarTimingRequest& confirmed)
{
    const auto found = owners().constFind(confirmed.mode);
    if (found == owners().constEnd() || !found->take) return false;
    found->take(confirmed);
    return true;
}

void BarPreview::open(const BarTimingRequest& request)
{
    auto* preview = Forms::load<frmShowPNG>(QLatin1String(frmShowPNG::WindowName));
    if (!preview) return;
    preview->fill(request);
    preview->show();
    preview->raise();
}

void BarPreview::openOnFile(const QString& mode, const QString& file)
{
    auto* preview = Forms::find<frmShowPNG>(QLatin1String(frmShowPNG::WindowName));
    if (preview && preview->lblMode->text() == mode) {
        preview->lblPNGFile->setText(file);
        preview->show();
        preview->raise();
        return;
    }
    // Without owner values the preview still opens, with just the mode and the file filled in.
    BarTimingRequest request = ownerValues(mode).value_or(BarTimingRequest {});
    request.mode = mode;
    request.frameFile = file;
    open(request);
}
