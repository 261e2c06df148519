#include "proxy/CacheFetcher.h"

CacheFetcher::~CacheFetcher() = default;
