// KALENDO in the browser: kalendo.wasm, compiled once, run as a fresh instance
// for every argument on the few WASI calls it makes, answered here. What one
// types after KALENDO is its one argument; a link ?arg=TEXT runs TEXT at load.
// Standard output is shown one character per byte, CR LF kept, with the exit
// status; standard error apart, when anything is written there.

const encoder = new TextEncoder();
const moduleReady = fetch("kalendo.wasm")
    .then((response) => {
        if (!response.ok) {
            throw new Error(`kalendo.wasm: ${response.status} ${response.statusText}`);
        }
        return response.arrayBuffer();
    })
    .then((bytes) => WebAssembly.compile(bytes));

// The WASI error numbers the calls answer with.
const Success = 0;
const BadDescriptor = 8;
const NotSupported = 52;
const RegularFile = 4;

// Thrown by proc_exit: the run ends there, with Status.
class ProcessExit {
    constructor(status) {
        this.status = status;
    }
}

// Runs the module with Argument (bytes) after its name, none when it is empty;
// gives what it wrote on standard output and standard error, and its status.
function runKalendo(module, argument) {
    const written = { 1: [], 2: [] };
    let memory = null;
    const view = () => new DataView(memory.buffer);
    // A list of byte strings as WASI hands it over: count and size, then the
    // pointers and the bytes, each string ended by a NUL.
    const list = (items) => ({
        sizes(countAt, sizeAt) {
            view().setUint32(countAt, items.length, true);
            view().setUint32(sizeAt, items.reduce((size, item) => size + item.length + 1, 0), true);
            return Success;
        },
        get(pointersAt, bytesAt) {
            const bytes = new Uint8Array(memory.buffer);
            items.forEach((item, index) => {
                view().setUint32(pointersAt + 4 * index, bytesAt, true);
                bytes.set(item, bytesAt);
                bytes[bytesAt + item.length] = 0;
                bytesAt += item.length + 1;
            });
            return Success;
        },
    });
    const args = list(argument.length > 0 ? [encoder.encode("kalendo"), argument] : [encoder.encode("kalendo")]);
    const environ = list([]);
    const calls = {
        args_sizes_get: args.sizes,
        args_get: args.get,
        environ_sizes_get: environ.sizes,
        environ_get: environ.get,
        // The streams are files to the program, not a terminal: no key prompt.
        fd_fdstat_get(descriptor, at) {
            if (descriptor > 2) {
                return BadDescriptor;
            }
            view().setUint8(at, RegularFile);
            view().setUint16(at + 2, 0, true);
            view().setBigUint64(at + 8, 0xffffffffffffffffn, true);
            view().setBigUint64(at + 16, 0n, true);
            return Success;
        },
        fd_write(descriptor, vectorsAt, count, writtenAt) {
            if (!(descriptor in written)) {
                return BadDescriptor;
            }
            let total = 0;
            for (let index = 0; index < count; ++index) {
                const at = view().getUint32(vectorsAt + 8 * index, true);
                const length = view().getUint32(vectorsAt + 8 * index + 4, true);
                written[descriptor].push(new Uint8Array(memory.buffer, at, length).slice());
                total += length;
            }
            view().setUint32(writtenAt, total, true);
            return Success;
        },
        // Standard input is empty.
        fd_read(descriptor, vectorsAt, count, readAt) {
            if (descriptor !== 0) {
                return BadDescriptor;
            }
            view().setUint32(readAt, 0, true);
            return Success;
        },
        proc_exit(status) {
            throw new ProcessExit(status);
        },
    };
    const imports = {
        wasi_snapshot_preview1: new Proxy(calls, { get: (known, name) => known[name] ?? (() => NotSupported) }),
    };
    const instance = new WebAssembly.Instance(module, imports);
    memory = instance.exports.memory;
    let status = 0;
    try {
        instance.exports._start();
    } catch (ended) {
        if (!(ended instanceof ProcessExit)) {
            throw ended;
        }
        status = ended.status;
    }
    const joined = (pieces) => {
        const bytes = new Uint8Array(pieces.reduce((size, piece) => size + piece.length, 0));
        pieces.reduce((at, piece) => (bytes.set(piece, at), at + piece.length), 0);
        return bytes;
    };
    return { output: joined(written[1]), errors: joined(written[2]), status };
}

// Bytes as text, one character per byte, as the console shows them.
const textOf = (bytes) => Array.from(bytes, (byte) => String.fromCharCode(byte)).join("");

// The value of arg in a query, percent-decoded to bytes (a character that is
// not escaped as its UTF-8 bytes, + as a blank); null where there is none.
function argumentOfQuery(query) {
    for (const part of query.replace(/^\?/, "").split("&")) {
        const [name, ...value] = part.split("=");
        if (name !== "arg") {
            continue;
        }
        const text = value.join("=");
        const bytes = [];
        for (let at = 0; at < text.length; ) {
            if (text[at] === "%" && /^[0-9A-Fa-f]{2}$/.test(text.slice(at + 1, at + 3))) {
                bytes.push(parseInt(text.slice(at + 1, at + 3), 16));
                at += 3;
            } else if (text[at] === "+") {
                bytes.push(0x20);
                at += 1;
            } else {
                const character = String.fromCodePoint(text.codePointAt(at));
                bytes.push(...encoder.encode(character));
                at += character.length;
            }
        }
        return Uint8Array.from(bytes);
    }
    return null;
}

// The query that links to Argument: every byte escaped but letters, digits and
// the date's own - . / : , ;
function queryOf(argument) {
    const kept = /[A-Za-z0-9\-._~/:,;]/;
    return "?arg=" + Array.from(argument, (byte) =>
        kept.test(String.fromCharCode(byte)) ? String.fromCharCode(byte)
                                             : "%" + byte.toString(16).toUpperCase().padStart(2, "0")).join("");
}

// When each answer was shown, in milliseconds from the navigation.
const answersShown = [];

async function show(argument) {
    const output = document.getElementById("output");
    const status = document.getElementById("status");
    const errors = document.getElementById("errors");
    try {
        const result = runKalendo(await moduleReady, argument);
        output.textContent = textOf(result.output);
        status.value = String(result.status);
        errors.textContent = textOf(result.errors);
        errors.hidden = result.errors.length === 0;
    } catch (failure) {
        output.textContent = "";
        status.value = "";
        errors.textContent = String(failure);
        errors.hidden = false;
    }
    answersShown.push(performance.now());
    output.dataset.answers = String(answersShown.length);
}

const field = document.getElementById("argument");
document.getElementById("query").addEventListener("submit", (event) => {
    event.preventDefault();
    const argument = encoder.encode(field.value);
    history.replaceState(null, "", queryOf(argument));
    show(argument);
});
const linked = argumentOfQuery(location.search);
if (linked !== null) {
    field.value = new TextDecoder().decode(linked);
    show(linked);
}
field.focus();
window.kalendoAnswersShown = answersShown;
