// Makes the seventeen broadcast channels before their first static user.
#ifndef TYXA_RUNTIME_BCASTCHANNELSINIT_H
#define TYXA_RUNTIME_BCASTCHANNELSINIT_H

// One static instance per source file that uses channels: the first one built
// makes the channels, the last one destroyed deletes them, so the channels
// outlive every static receiver of those files.
class BcastChannelsInit {
public:
    BcastChannelsInit();
    ~BcastChannelsInit();
    BcastChannelsInit(const BcastChannelsInit &) = delete;
    BcastChannelsInit &operator=(const BcastChannelsInit &) = delete;

private:
    static int TheUseCount;
};

static BcastChannelsInit TheBcastChannelsInit;

#endif
