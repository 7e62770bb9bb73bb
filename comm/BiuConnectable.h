#pragma once

class Biu03Connection;

// Base of the dialogs and objects that talk to the receiver box: they keep
// the session's link, which the session hands them.
class BiuConnectable {
public:
    explicit BiuConnectable(Biu03Connection* link) : connection(link) {}

    Biu03Connection* connection;
};
