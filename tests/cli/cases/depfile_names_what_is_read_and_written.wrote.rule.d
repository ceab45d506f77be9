chars$$.h m.h: tiles.png two_tiles.h
