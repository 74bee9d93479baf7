#include "LayerEvents.h"

#include <QMap>

namespace {

using Families = QMap<QString, LayerEvents::Handler>;

Families& passFamilies()
{
    static Families families;
    return families;
}

Families& sequenceFamilies()
{
    static Families families;
    return families;
}

void set(Families& families, const QString& family, LayerEvents::Handler handler)
{
    if (handler)
        families.insert(family, std::move(handler));
    else
        families.remove(family);
}

bool dispatch(const Families& families, int layer)
{
    // A copy: a handler may register or remove handlers while it runs.
    const Families current = families;
    for (const LayerEvents::Handler& handler : current) {
        if (handler(layer)) return true;
    }
    return false;
}

}

namespace LayerEvents {

void setPassEnded(const QString& family, Handler handler) { set(passFamilies(), family, std::move(handler)); }
void setSequenceEnded(const QString& family, Handler handler)
{
    set(sequenceFamilies(), family, std::move(handler));
}
bool passEnded(int layer) { return dispatch(passFamilies(), layer); }
bool sequenceEnded(int layer) { return dispatch(sequenceFamilies(), layer); }

}
