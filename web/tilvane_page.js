// The window as a page: its controls, their states and handlers, on the same C++ as the window
// (tilvane.js): the selection's rules and the conversion here, the decoding in a worker.

const kAreaWidth = 256;
const kAreaHeight = 128;
const kAreaBytes = kAreaWidth * kAreaHeight * 4;
const kTileEdge = 8;
// The teal the area shows where no picture reaches, as tilvane-convert lays pictures on it.
const kTeal = [0x00, 0x80, 0x80, 0xff];
// A picture that takes longer to decode than this is given up, its worker ended.
const kLongestDecodeMs = 4000;
const kConvertCaption = "Convert to Char Map";
const kConvertingCaption = "Converting...";
const kPasteFailedPrompt = "Unable to paste image.";
const kAboutTitle = "About Tilvane...";
const kAboutLines = [
    "Tilvane 1.01",
    "Copyright \u00a9 2002 the Tilvane project",
    "Written by the Tilvane developers",
    "    Contact: the Tilvane issue tracker",
    "",
    "Converts an image into a DWORD array.",
    "Best used with 4 colour greyscale images.",
];

const $ = (id) => document.getElementById(id);
const module = await createTilvane();

// ---- the picture area: its pixels as displayed, previews included ----

const area = new Uint8ClampedArray(kAreaBytes);
const context = $("picture").getContext("2d");

function ShowArea() {
    context.putImageData(new ImageData(area, kAreaWidth, kAreaHeight), 0, 0);
}

function EmptyArea() {
    for (let i = 0; i < kAreaBytes; i += 4) {
        area.set(kTeal, i);
    }
    ShowArea();
}

// ---- the selection: four spinners, their labels and the marquee ----

// The selection as the C++ keeps it: X | Y << 8 | width << 16 | height << 24.
let selection = 0;
const kFields = [
    { spinner: "vscX", label: "lblX", shift: 0, lowest: 0, highest: 31 },
    { spinner: "vscY", label: "lblY", shift: 8, lowest: 0, highest: 15 },
    { spinner: "vscWidth", label: "lblWidth", shift: 16, lowest: 1, highest: 32 },
    { spinner: "vscHeight", label: "lblHeight", shift: 24, lowest: 1, highest: 16 },
];
const FieldOf = (packed, field) => (packed >>> kFields[field].shift) & 0xff;

function UpdateSelectionBox() {
    const box = $("shaBox").style;
    box.left = `${FieldOf(selection, 0) * kTileEdge}px`;
    box.top = `${FieldOf(selection, 1) * kTileEdge}px`;
    box.width = `${FieldOf(selection, 2) * kTileEdge + 1}px`;
    box.height = `${FieldOf(selection, 3) * kTileEdge + 1}px`;
}

// A spinner's new value, through the window's keep-inside rule; every control then shows the
// selection the rule leaves.
function ChangeSpinner(field, value) {
    selection = module._tilvane_set_selection(field, value, selection) >>> 0;
    kFields.forEach((each, index) => {
        $(each.label).textContent = String(FieldOf(selection, index));
        $(each.spinner).setAttribute("aria-valuenow", String(FieldOf(selection, index)));
    });
    UpdateSelectionBox();
}

function StepSpinner(field, step) {
    const { lowest, highest } = kFields[field];
    const value = FieldOf(selection, field) + step;
    if (value >= lowest && value <= highest) {
        ChangeSpinner(field, value);
    }
}

kFields.forEach((each, field) => {
    const spinner = $(each.spinner);
    for (const [arrow, step] of [["\u25b2", 1], ["\u25bc", -1]]) {
        const button = document.createElement("span");
        button.textContent = arrow;
        button.addEventListener("mousedown", (event) => {
            event.preventDefault();
            spinner.focus();
            StepSpinner(field, step);
        });
        spinner.append(button);
    }
    spinner.addEventListener("keydown", (event) => {
        const step = { ArrowUp: 1, ArrowRight: 1, ArrowDown: -1, ArrowLeft: -1 }[event.key];
        if (step !== undefined) {
            event.preventDefault();
            StepSpinner(field, step);
        }
    });
});

// ---- message boxes ----

function ShowMessage(title, lines) {
    $("dlgMessageTitle").textContent = title;
    $("dlgMessageText").textContent = lines.join("\n");
    const focused = document.activeElement;
    $("dlgMessage").addEventListener("close", () => focused?.focus(), { once: true });
    $("dlgMessage").showModal();
}

// ---- pictures in: decoded in a worker, which is ended if it takes too long ----

let worker = null;
let decodes = 0;

function Decode(bytes) {
    worker ??= new Worker("tilvane_worker.js");
    const id = ++decodes;
    return new Promise((resolve) => {
        const timer = setTimeout(() => {
            worker.terminate();
            worker = null;
            resolve(null);
        }, kLongestDecodeMs);
        const answer = (event) => {
            if (event.data.id !== id) {
                return;
            }
            clearTimeout(timer);
            worker?.removeEventListener("message", answer);
            resolve(event.data.pixels);
        };
        worker.addEventListener("message", answer);
        worker.postMessage({ id, bytes }, [bytes]);
    });
}

// The paste command's steps, from bytes that may be a picture.
async function PastePicture(bytes) {
    const pixels = bytes ? await Decode(bytes) : null;
    if (!pixels) {
        ShowMessage("", [kPasteFailedPrompt]);
        return;
    }
    $("shaBox").hidden = true;
    EmptyArea();
    area.set(pixels);
    ShowArea();
    $("shaBox").hidden = false;
    $("cmdConvert").disabled = false;
}

async function BytesOf(blob) {
    return blob ? await blob.arrayBuffer() : null;
}

// A picture among the data a paste or a drop carries: a picture's own bytes, or a file's.
function PictureIn(transfer) {
    for (const item of transfer?.items ?? []) {
        if (item.kind === "file") {
            return item.getAsFile();
        }
    }
    return transfer?.files?.[0] ?? null;
}

document.addEventListener("paste", async (event) => {
    if (event.target === $("txtCharMap")) {
        return;
    }
    event.preventDefault();
    await PastePicture(await BytesOf(PictureIn(event.clipboardData)));
});

$("cmdPaste").addEventListener("click", async () => {
    let items;
    try {
        items = await navigator.clipboard.read();
    } catch {
        $("lblHint").textContent = "This browser lets a page read the clipboard only as you paste: press Ctrl+V.";
        return;
    }
    for (const item of items) {
        const type = item.types.find((each) => each.startsWith("image/"));
        if (type) {
            await PastePicture(await BytesOf(await item.getType(type)));
            return;
        }
    }
    ShowMessage("", [kPasteFailedPrompt]);
});

document.addEventListener("dragover", (event) => event.preventDefault());
document.addEventListener("drop", async (event) => {
    event.preventDefault();
    await PastePicture(await BytesOf(PictureIn(event.dataTransfer)));
});

$("cmdOpen").addEventListener("click", () => $("fileOpen").click());
$("fileOpen").addEventListener("change", async () => {
    const file = $("fileOpen").files[0];
    $("fileOpen").value = "";
    if (file) {
        await PastePicture(await file.arrayBuffer());
    }
});

// ---- convert, copy, clear, about ----

const kCommands = ["cmdPaste", "cmdConvert", "cmdCopy", "cmdClear"];

function Convert() {
    const input = module._malloc(kAreaBytes);
    module.HEAPU8.set(area, input);
    const text = module.UTF8ToString(module._tilvane_convert(input, FieldOf(selection, 0),
        FieldOf(selection, 1), FieldOf(selection, 2), FieldOf(selection, 3),
        $("chkComment").checked ? 1 : 0));
    area.set(module.HEAPU8.subarray(input, input + kAreaBytes));
    module._free(input);
    ShowArea();
    return text;
}

$("cmdConvert").addEventListener("click", async () => {
    for (const id of kCommands) {
        $(id).disabled = true;
    }
    $("txtCharMap").disabled = true;
    $("cmdConvert").textContent = kConvertingCaption;
    $("shaBox").hidden = true;
    // The page paints once, and input that came meanwhile is handled, before a pixel is read.
    await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
    $("txtCharMap").value = Convert();
    for (const id of kCommands) {
        $(id).disabled = false;
    }
    $("txtCharMap").disabled = false;
    $("cmdConvert").textContent = kConvertCaption;
});

$("cmdCopy").addEventListener("click", async () => {
    // A text box gives its lines with LF: the text is copied with CR LF, as the window copies.
    await navigator.clipboard.writeText($("txtCharMap").value.replace(/\r?\n/g, "\r\n"));
});

$("cmdClear").addEventListener("click", () => {
    EmptyArea();
    $("shaBox").hidden = false;
    $("txtCharMap").value = "";
    $("cmdConvert").disabled = true;
    $("cmdCopy").disabled = true;
});

$("lblAbout").addEventListener("click", () => ShowMessage(kAboutTitle, kAboutLines));

// ---- load: the spinners brought to the whole grid, as the window loads ----

EmptyArea();
ChangeSpinner(0, 0);
ChangeSpinner(1, 0);
ChangeSpinner(2, 32);
ChangeSpinner(3, 16);
$("cmdPaste").focus();
document.body.dataset.ready = "true";
performance.mark("tilvane-ready");
