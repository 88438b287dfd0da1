// The directory's file formats as the page reads and writes them: tile
// files, the catalogue, the palette library; pure functions on bytes.
'use strict';

(function (exports) {
  const TILE = 40;
  const TILE_FILE_BYTES = 1611;
  const HEADER = 7;
  const RECORD = 10;
  const NAME = 8;
  const PALETTE_BYTES = 768;
  const MAX_PALETTE = 100;

  // A tile name as the save dialog takes it: 1 to 8 of A-Z, 0-9, space and
  // ! " # $ % & ' ( ) * + , -, in capitals; null for anything else.
  function tileName(text) {
    const name = String(text).toUpperCase();
    if (name.length < 1 || name.length > NAME || name.trimEnd() !== name) return null;
    return /^[\x20-\x2D0-9A-Z]+$/.test(name) ? name : null;
  }

  // "rock.MOX" -> "ROCK", or null when it is no tile file's name.
  function tileNameOfFile(file) {
    const m = /^(.*)\.mox$/i.exec(file);
    return m ? tileName(m[1]) : null;
  }

  // The 1600 pixels of a whole tile file, or null.
  function tilePixels(bytes) {
    if (bytes.length < HEADER + 4 + TILE * TILE) return null;
    const length = bytes[5] | (bytes[6] << 8);
    if (length < 4 + TILE * TILE || length > 1608 || bytes.length < HEADER + length) return null;
    const w = bytes[7] | (bytes[8] << 8);
    const h = bytes[9] | (bytes[10] << 8);
    if (w !== TILE - 1 || h !== TILE - 1) return null;
    return bytes.subarray(HEADER + 4, HEADER + 4 + TILE * TILE);
  }

  // The catalogue's records: [{name, palette}] in file order; a trailing
  // partial record is no record.
  function readCatalogue(bytes) {
    const out = [];
    for (let at = 0; at + RECORD <= bytes.length; at += RECORD) {
      const name = String.fromCharCode(...bytes.subarray(at, at + NAME)).replace(/ +$/, '');
      const palette = (bytes[at + 8] | (bytes[at + 9] << 8)) << 16 >> 16;
      out.push({ name, palette });
    }
    return out;
  }

  function writeCatalogue(records) {
    const bytes = new Uint8Array(records.length * RECORD);
    records.forEach((r, i) => {
      const padded = r.name.padEnd(NAME, ' ');
      for (let c = 0; c < NAME; c++) bytes[i * RECORD + c] = padded.charCodeAt(c);
      bytes[i * RECORD + 8] = r.palette & 0xff;
      bytes[i * RECORD + 9] = (r.palette >> 8) & 0xff;
    });
    return bytes;
  }

  // The 256 colours of palette `number` as [r, g, b] bytes for the screen;
  // a record past the library's end is black, as the editors read it.
  function paletteColours(library, number) {
    const out = new Uint8Array(256 * 3);
    const at = (number - 1) * PALETTE_BYTES;
    for (let i = 0; i < 256 * 3; i++) {
      const v = at + i < library.length && number >= 1 ? library[at + i] & 63 : 0;
      out[i] = (v << 2) | (v >> 4);
    }
    return out;
  }

  // A tile's pixels in a palette's colours, as RGBA for an ImageData.
  function tileRGBA(pixels, colours) {
    const out = new Uint8ClampedArray(TILE * TILE * 4);
    for (let i = 0; i < TILE * TILE; i++) {
      const c = pixels[i] * 3;
      out.set([colours[c], colours[c + 1], colours[c + 2], 255], i * 4);
    }
    return out;
  }

  // A palette number as typed: 1 to 100, or null.
  function paletteNumber(text) {
    const s = String(text).trim();
    if (!/^[0-9]{1,3}$/.test(s)) return null;
    const n = Number(s);
    return n >= 1 && n <= MAX_PALETTE ? n : null;
  }

  // A temporary file of a replacement in progress (".NAME.Xy12Ab"), which
  // is never a complete file of its own.
  function isTemporary(file) {
    return /^\..+\.[A-Za-z0-9]{6}$/.test(file);
  }

  // "20261225T140203.123456Z": a kept version's name, the time it was
  // replaced, to the microsecond.
  function versionStamp(date, micro = 0) {
    const p = (n, w = 2) => String(n).padStart(w, '0');
    return `${p(date.getUTCFullYear(), 4)}${p(date.getUTCMonth() + 1)}${p(date.getUTCDate())}T` +
      `${p(date.getUTCHours())}${p(date.getUTCMinutes())}${p(date.getUTCSeconds())}.` +
      `${p(date.getUTCMilliseconds() * 1000 + micro, 6)}Z`;
  }

  Object.assign(exports, { TILE, TILE_FILE_BYTES, tileName, tileNameOfFile, tilePixels,
    readCatalogue, writeCatalogue, paletteColours, tileRGBA, paletteNumber, isTemporary,
    versionStamp });
})(typeof module === 'object' ? module.exports : (window.moxFormats = {}));
