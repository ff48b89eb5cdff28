/*
 * Returns the address compiled in; a build without one stops.
 */
#include "platform/settings.h"

#ifndef VARNOK_WEB_ADDRESS
#error "VARNOK_WEB_ADDRESS is set by the build"
#endif

namespace platform {
const char* WebAddress() { return VARNOK_WEB_ADDRESS; }
}  // namespace platform
