// Runs a WASI module under Node's own WASI (node:wasi), for the tests:
//
//     node --no-warnings run-wasi.mjs MODULE [e:HEX]... [a:HEX]...
//
// Each e: word is an environment entry and each a: word an argument after the
// program's name, in hexadecimal, so that every byte (80h to FFh and control
// bytes too) reaches the module unchanged: Node's WASI takes its arguments as
// text, so the runner answers the module's questions for them itself. The
// module's standard streams are this process's; its exit status is this
// process's.
import { readFile } from "node:fs/promises";
import { WASI } from "node:wasi";

const [modulePath, ...words] = process.argv.slice(2);
const bytesOf = (word) => Buffer.from(word.slice(2), "hex");
const environment = words.filter((word) => word.startsWith("e:")).map(bytesOf);
const argumentList = [Buffer.from(modulePath), ...words.filter((word) => word.startsWith("a:")).map(bytesOf)];

const wasi = new WASI({ version: "preview1", args: [], env: {}, returnOnExit: true });
let memory = null;

// The WASI calls that hand over a list of byte strings: its count and size,
// then the pointers and the bytes, each string ended by a NUL.
function listCalls(list) {
    const size = list.reduce((total, bytes) => total + bytes.length + 1, 0);
    return {
        sizes(countAt, sizeAt) {
            const view = new DataView(memory.buffer);
            view.setUint32(countAt, list.length, true);
            view.setUint32(sizeAt, size, true);
            return 0;
        },
        get(pointersAt, bytesAt) {
            const view = new DataView(memory.buffer);
            const bytes = new Uint8Array(memory.buffer);
            let at = bytesAt;
            list.forEach((each, index) => {
                view.setUint32(pointersAt + 4 * index, at, true);
                bytes.set(each, at);
                bytes[at + each.length] = 0;
                at += each.length + 1;
            });
            return 0;
        },
    };
}

const args = listCalls(argumentList);
const environ = listCalls(environment);
const imports = {
    wasi_snapshot_preview1: {
        ...wasi.wasiImport,
        args_sizes_get: args.sizes,
        args_get: args.get,
        environ_sizes_get: environ.sizes,
        environ_get: environ.get,
    },
};
const module = await WebAssembly.compile(await readFile(modulePath));
const instance = await WebAssembly.instantiate(module, imports);
memory = instance.exports.memory;
process.exitCode = wasi.start(instance);
