// mkdtemp and setenv on the Windows C runtime.
#include "posix_shims.h"

#include <direct.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

// Returns null unless the pattern ends in six X's. Each attempt mixes the tick count, the process
// id and the attempt number into six base-36 characters. If _mkdir fails, another name is tried,
// up to 1000 times.
extern "C" char* mkdtemp(char* pattern) {
    size_t n = strlen(pattern);
    if (n < 6 || strcmp(pattern + n - 6, "XXXXXX") != 0) return nullptr;
    for (unsigned attempt = 0; attempt < 1000; ++attempt) {
        unsigned value = GetTickCount() ^ (GetCurrentProcessId() << 8) ^ (attempt * 7919u);
        for (int i = 0; i < 6; ++i) {
            pattern[n - 6 + i] = "abcdefghijklmnopqrstuvwxyz0123456789"[value % 36];
            value /= 36;
            value += attempt + i;
        }
        if (_mkdir(pattern) == 0) return pattern;
    }
    return nullptr;
}

extern "C" int setenv(const char* name, const char* value, int overwrite) {
    // With overwrite 0 an existing variable is kept and 0 is returned, as POSIX setenv does.
    if (!overwrite && getenv(name)) return 0;
    return _putenv_s(name, value) == 0 ? 0 : -1;
}
