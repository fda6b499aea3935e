// Records each window attribute the program sets as "attribute=<n> value=<v>" lines in the
// file $NORVEX_DWM_LOG, and reports success.

#include <windows.h>

#include <cstdio>
#include <cstdlib>

extern "C" __declspec(dllexport) HRESULT WINAPI DwmSetWindowAttribute(HWND, DWORD attribute, LPCVOID value,
                                                                      DWORD size)
{
    const char *path = std::getenv("NORVEX_DWM_LOG");
    if (path && *path)
        if (std::FILE *log = std::fopen(path, "ab")) {
            const long number = value && size == sizeof(BOOL) ? long(*static_cast<const BOOL *>(value)) : -1L;
            std::fprintf(log, "attribute=%lu value=%ld\n", static_cast<unsigned long>(attribute), number);
            std::fclose(log);
        }
    return S_OK;
}
