/* The sizes of the arrays tilvane-convert wrote with this header. */
#ifndef HEADER_1_SIZES_H
#define HEADER_1_SIZES_H

#define chCharMap_CHARS 7
#define chCharMap_BYTES 112
#define chBgMap_WIDTH 5
#define chBgMap_HEIGHT 2
#define chBgMap_BASE 0
#define chBgMap_BYTES 20

#endif
