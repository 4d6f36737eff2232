// Sanitizer builds only: the libraries SDL loads at run time (video and audio drivers, EGL) stay
// loaded until exit. Unloaded, their allocations would be reported as leaks of an unknown module,
// which no suppression of a system library can match.
#include <cstddef>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
extern "C" int dlclose(void*) { return 0; }
#endif
#endif
