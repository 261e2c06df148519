// Hex words of byte images, for comparing status messages and relay records with goldens.
#ifndef TYXA_TESTS_SUPPORT_RUNTIME_STATUSTESTUTIL_H
#define TYXA_TESTS_SUPPORT_RUNTIME_STATUSTESTUTIL_H

#include <cstdio>
#include <string>

// "0a0b0c0d 00000001 ...": four bytes a word, words joined by blanks
inline std::string hexWords(const char *image, const int size) {
    std::string text;
    for (int i = 0; i < size; ++i) {
        if (i && i % 4 == 0)
            text += ' ';
        char byte[3];
        std::snprintf(byte, sizeof(byte), "%02x", static_cast<unsigned char>(image[i]));
        text += byte;
    }
    return text;
}

#endif
