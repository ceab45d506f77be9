// The yardstick the web edition's Convert is timed against: a plain JavaScript loop over the
// same displayed pixels that classifies each by the shade rule, draws its preview red and
// builds the same char map text into the text box, after the same one frame the page paints
// before converting.
// Run in the page by bench/web_figures.py, which checks that it writes the same text.
async function ConvertInPlainJavaScript(selection, comments) {
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    const canvas = document.getElementById("picture");
    const context = canvas.getContext("2d");
    const image = context.getImageData(0, 0, 256, 128);
    const pixels = image.data;
    const ceilings = [70 * 65793, 140 * 65793, 210 * 65793];
    const reds = [64, 128, 192, 255];
    const [left, top, width, height] = selection;
    const lines = ["static HWORD chCharMap[] = {"];
    const count = width * height;
    let tile = 0;
    for (let ty = top; ty < top + height; ++ty) {
        for (let tx = left; tx < left + width; ++tx) {
            const values = [];
            for (let r = 0; r < 8; ++r) {
                let value = 0;
                for (let c = 0; c < 8; ++c) {
                    const at = 4 * ((8 * ty + r) * 256 + 8 * tx + c);
                    const packed = pixels[at] + 256 * pixels[at + 1] + 65536 * pixels[at + 2];
                    const level = (packed > ceilings[0]) + (packed > ceilings[1]) +
                        (packed > ceilings[2]);
                    value |= level << (2 * c);
                    pixels[at] = reds[level];
                    pixels[at + 1] = 0;
                    pixels[at + 2] = 0;
                }
                values.push("0x" + value.toString(16).toUpperCase().padStart(4, "0"));
            }
            const last = tile === count - 1;
            lines.push("    " + values.join(", ") + (last ? (comments ? " " : "") : ",") +
                (comments ? ` // Char ${tile}` : ""));
            ++tile;
        }
    }
    context.putImageData(image, 0, 0);
    const text = lines.join("\r\n") + "\r\n};";
    document.getElementById("txtCharMap").value = text;
    return text;
}
