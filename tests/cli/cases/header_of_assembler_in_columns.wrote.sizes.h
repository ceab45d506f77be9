/* The sizes of the arrays tilvane-convert wrote with this header. */
#ifndef SIZES_H
#define SIZES_H

#define chCharMap_CHARS 3
#define chBgMap_WIDTH 2
#define chBgMap_HEIGHT 5
#define chBgMap_BASE 100

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

extern HWORD chCharMap[24];
extern HWORD chBgMap[10];

#ifdef __cplusplus
}
#endif

#endif
