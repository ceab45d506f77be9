/* The sizes of the arrays tilvane-convert wrote with this header. */
#ifndef LEVEL_H
#define LEVEL_H

#define chCharMap_CHARS 9
#define screenMap_WIDTH 5
#define screenMap_HEIGHT 2
#define screenMap_BASE 0
#define tilesMap_WIDTH 2
#define tilesMap_HEIGHT 1
#define tilesMap_BASE 0

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

extern const uint16_t chCharMap[72];
extern const uint16_t screenMap[10];
extern const uint16_t tilesMap[2];

#ifdef __cplusplus
}
#endif

#endif
