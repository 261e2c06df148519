// Deletes the process's descriptor scanner after the last static object that uses it.
#ifndef TYXA_RUNTIME_FILESCANNERINIT_H
#define TYXA_RUNTIME_FILESCANNERINIT_H

// One static instance per source file that uses TheFileScanner. There is no
// scanner at the first one (the application installs it at start-up); the
// last one destroyed deletes whatever scanner is installed.
class FileScannerInit {
public:
    FileScannerInit();
    ~FileScannerInit();
    FileScannerInit(const FileScannerInit &) = delete;
    FileScannerInit &operator=(const FileScannerInit &) = delete;

private:
    static int TheUseCount;
};

static FileScannerInit TheFileScannerInit;

#endif
