#include "OnAirNotices.h"

OnAirNotices& OnAirNotices::instance()
{
    static OnAirNotices notices;
    return notices;
}
