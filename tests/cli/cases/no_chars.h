/* Input copied for the case runs: an array with no entries. */
static HWORD noChars[] = {
};
