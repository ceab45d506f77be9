// Decodes pictures off the page's thread, so that a hostile picture never freezes the page: the
// page ends this worker when it takes too long, and starts another.
importScripts("tilvane.js");

const kAreaBytes = 256 * 128 * 4;
const ready = createTilvane();

self.onmessage = async (event) => {
    const module = await ready;
    const bytes = new Uint8Array(event.data.bytes);
    const input = module._malloc(Math.max(bytes.length, 1));
    const area = module._malloc(kAreaBytes);
    module.HEAPU8.set(bytes, input);
    const laid = module._tilvane_lay_picture(input, bytes.length, area) === 1;
    const pixels = laid ? module.HEAPU8.slice(area, area + kAreaBytes) : null;
    module._free(input);
    module._free(area);
    self.postMessage({ id: event.data.id, pixels }, pixels ? [pixels.buffer] : []);
};
