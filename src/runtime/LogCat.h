// Log categories: the side that connections, transactions, errors and statistics belong to.
#ifndef TYXA_RUNTIME_LOGCAT_H
#define TYXA_RUNTIME_LOGCAT_H

// 0 is never a category; records of a category are kept at index logCat
enum LogCat { lgcCltSide = 1, lgcSrvSide = 2, lgcEnd = 3 };

#endif
