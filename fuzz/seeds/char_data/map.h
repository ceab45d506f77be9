/* Seed input: a C array of map words for the reader. */
const unsigned short m[] = { /* map */ 1, 0x2000,
 0xC800, };
