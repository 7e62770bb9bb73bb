/*
 * Keeps one process-wide link pointer. setSessionLink records it, sessionLink returns it, and the
 * constructor's default argument reads it.
 */
#include "comm/BiuConnectable.h"

#include "comm/Biu03Connection.h"

namespace {
Biu03Connection* currentSessionLink = nullptr;
}

BiuConnectable::BiuConnectable(Biu03Connection* link)
    : connection(link)
{
}

Biu03Connection* BiuConnectable::sessionLink()
{
    return currentSessionLink;
}

void BiuConnectable::setSessionLink(Biu03Connection* link)
{
    currentSessionLink = link;
}
