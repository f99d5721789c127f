// Reads QR symbols (Model 1 and Model 2) in PNG files with zxing-wasm: one
// line per symbol, "<file index> <how> <symbology identifier> <version>
// <level> <valid> <hex bytes>", where the identifier is "]Q0" for Model 1
// and "]Q1" and up for Model 2, and <how> is "detected" when the reader's
// detector found the symbol, "pure" when only its reading of a whole-image
// symbol did (its detector finds no Model 1 symbol from version 7 on).
// Copied beside its node_modules by setup-zxing-wasm.
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { prepareZXingModule, readBarcodes } from "zxing-wasm/reader";

const require = createRequire(import.meta.url);
const wasm = readFileSync(require.resolve("zxing-wasm/reader/zxing_reader.wasm"));
await prepareZXingModule({ overrides: { wasmBinary: wasm }, fireImmediately: true });
const files = process.argv.slice(2);
for (let i = 0; i < files.length; ++i) {
  const image = new Uint8Array(readFileSync(files[i]));
  let how = "detected";
  let results = await readBarcodes(image, { formats: ["QRCode"], tryHarder: true });
  if (results.length === 0) {
    how = "pure";
    results = await readBarcodes(image, { formats: ["QRCode"], tryHarder: true, isPure: true });
  }
  for (const r of results) {
    const bytes = Buffer.from(r.bytes).toString("hex");
    console.log(`${i} ${how} ${r.symbologyIdentifier} ${r.version} ${r.ecLevel} ${r.isValid} ${bytes}`);
  }
}
