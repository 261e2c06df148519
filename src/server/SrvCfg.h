// What the servers of one Server record share: their content kinds, popularity model
// and reply-type selector.
#ifndef TYXA_SERVER_SRVCFG_H
#define TYXA_SERVER_SRVCFG_H

#include "xstd/Array.h"

#include <cstdint>
#include <memory>

class PopModel;
class RndDistr;
class ServerContentCfg;
struct ServerGroupCfg;

class SrvCfg {
public:
    SrvCfg();
    ~SrvCfg();
    SrvCfg(const SrvCfg &) = delete;
    SrvCfg &operator=(const SrvCfg &) = delete;

    // Once, taking the settings' selector and content kinds. "302 Found" among the
    // reply types without a pop_model ends the program with exit code -1.
    void configure(ServerGroupCfg cfg);

    // null without pop_model
    const PopModel *popModel() const { return thePopModel.get(); }
    // draws SrvRepType numbers
    RndDistr &repTypeSel() const { return *theRepTypeSel; }
    const Array<int32_t> &typeIds() const { return theTypeIds; }
    bool servesType(int32_t typeId) const;

private:
    Array<int32_t> theTypeIds;
    std::unique_ptr<PopModel> thePopModel;
    std::unique_ptr<RndDistr> theRepTypeSel;
    std::unique_ptr<ServerContentCfg> theContents; // the records the kinds came from
};

#endif
