#pragma once

#include <QPointer>

class Biu03Connection;

// Base of the dialogs and objects that talk to the receiver box: they keep
// the session's link, which the session registers for them.
class BiuConnectable {
public:
    explicit BiuConnectable(Biu03Connection* link = sessionLink());

    // The link of the process's session; null while there is none. GUI thread.
    static Biu03Connection* sessionLink();
    static void setSessionLink(Biu03Connection* link);

    // Null once the link is gone: a window may outlive the session that made it.
    QPointer<Biu03Connection> connection;
};
