c.h h.h m.h: screen.png
