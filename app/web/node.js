// The web build headless under node: node build/web/page/node.js [options], the program's own options.
// The program runs as a script of this context, so that it finds its wasm and data files beside it.
const fs = require('fs');
const path = require('path');
const vm = require('vm');
// Node's fetch cannot read files: the compiled code reads the wasm and data files from disk without it.
globalThis.fetch = undefined;
globalThis.require = require;
globalThis.__dirname = __dirname;
globalThis.Module = { locateFile: (file) => path.join(__dirname, file) };
const program = path.join(__dirname, 'trenchfront.js');
vm.runInThisContext(fs.readFileSync(program, 'utf8'), { filename: program });
