// What a robot's fetch for a cache delivers the object into. The robot only hands it to
// the transaction, whose kind knows what it is.
#ifndef TYXA_CLIENT_FETCHSINK_H
#define TYXA_CLIENT_FETCHSINK_H

class FetchSink {
public:
    virtual ~FetchSink() = 0;
};

#endif
