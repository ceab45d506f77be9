/* Bytes that a successful run of this case must write to tiles.h. */
static HWORD tilesMap[] = {
    0x0000, 0x0001
};
