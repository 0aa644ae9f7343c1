// Under LeakSanitizer, keeps the GL driver loaded to the end of the process, so that what the
// driver itself never frees is reported with its library's name and can be told apart from ours.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct DriverPinning {
    DriverPinning() {
        for (const char* library : {"libEGL_mesa.so.0", "libGLX_mesa.so.0", "libgallium_dri.so",
                                    "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
};
const DriverPinning pinning;
}  // namespace
#endif
