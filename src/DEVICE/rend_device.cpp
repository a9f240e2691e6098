/*
 * The global render device pointer, null until the application assigns it.
 */
#include "DEVICE/rend_device.h"

CRendDevice *g_RendDevice = nullptr;
