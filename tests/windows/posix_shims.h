// The two POSIX calls the tests use that mingw-w64's C library lacks; included into every Windows test file.
#pragma once

#ifdef __cplusplus
extern "C" {
#endif
char* mkdtemp(char* pattern);
int setenv(const char* name, const char* value, int overwrite);
#ifdef __cplusplus
}
#endif
