/* Bytes that a successful run of this case must write to m.h. */
static HWORD chBgMap[] = {
    0x0000, 0x0001
};
