static HWORD swappedMap[] = {
    0x0001, 0x0000
};