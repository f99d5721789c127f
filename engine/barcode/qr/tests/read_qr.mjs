// Reads QR symbols (Model 1 and Model 2) in PNG files with zxing-wasm:
// one line per symbol, "<file index> <format> <valid> <hex bytes>".
// Copied beside its node_modules by setup-zxing-wasm.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { prepareZXingModule, readBarcodes } from "zxing-wasm/reader";

const require = createRequire(import.meta.url);
const wasm = readFileSync(require.resolve("zxing-wasm/reader/zxing_reader.wasm"));
await prepareZXingModule({ overrides: { wasmBinary: wasm }, fireImmediately: true });
const files = process.argv.slice(2);
for (let i = 0; i < files.length; ++i) {
  const results = await readBarcodes(new Uint8Array(readFileSync(files[i])), {
    formats: ["QRCode", "QRCodeModel1"],
    tryHarder: true,
  });
  for (const r of results) console.log(`${i} ${r.format} ${r.isValid} ${Buffer.from(r.bytes).toString("hex")}`);
}
