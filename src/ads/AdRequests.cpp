/*
 * Supplies the one AdRequests object, made at the first call, so that what one window sets is
 * there for the next to read.
 */
#include "AdRequests.h"

#include <QLabel>

AdRequests& AdRequests::get()
{
    static AdRequests requests;
    return requests;
}
