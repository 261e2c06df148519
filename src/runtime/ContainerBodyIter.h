// A body of random filler with embedded-object tags spread over it, whose URLs name
// further objects for the robots to fetch.
#ifndef TYXA_RUNTIME_CONTAINERBODYITER_H
#define TYXA_RUNTIME_CONTAINERBODYITER_H

#include "runtime/BodyIter.h"

class EmbedContMdl;

// A tag is "<embed src=", a double quote, the URL, a double quote and ">".
class ContainerBodyIter : public BodyIter {
public:
    // the model is shared, not owned; set once
    void model(const EmbedContMdl *aModel);

    void reset() override;
    void start(IOBuf *aBuf, int32_t aContSize) override;
    void pour() override;

private:
    bool tagsRemain() const;
    // the bytes written: a tag, filler in place of a tag, or none
    int32_t writeTag();

    const EmbedContMdl *theModel = nullptr;
    int theEmbedGoal = -1;
    int theEmbedCount = 0; // tags written
    int theEmbedUsed = 0;  // embedded-object numbers used
    int32_t theSpacing = -1;
};

#endif
