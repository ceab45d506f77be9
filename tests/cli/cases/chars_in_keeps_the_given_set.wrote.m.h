static HWORD chBgMap[] = {
    0x0001, 0x0000
};