#include "OutputLinks.h"

OutputLinks& outputLinks()
{
    static OutputLinks links;
    return links;
}
