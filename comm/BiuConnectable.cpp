#include "comm/BiuConnectable.h"

namespace {
Biu03Connection* currentSessionLink = nullptr;
}

Biu03Connection* BiuConnectable::sessionLink()
{
    return currentSessionLink;
}

void BiuConnectable::setSessionLink(Biu03Connection* link)
{
    currentSessionLink = link;
}
