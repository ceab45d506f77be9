static HWORD level_swapped[] = {
    0x0000, 0x0001
};