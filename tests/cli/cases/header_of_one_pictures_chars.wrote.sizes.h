/* The sizes of the arrays tilvane-convert wrote with this header. */
#ifndef SIZES_H
#define SIZES_H

#define chCharMap_CHARS 4

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

extern uint16_t chCharMap[32];

#ifdef __cplusplus
}
#endif

#endif
