// Several designs as one zip of folders, one folder per design holding its
// tempoT.dat and GasouT.dat, which `twall draw */` then draws as a project
// once unzipped. The files are a few kilobytes: they are stored as they
// are, uncompressed, so that the writer stays small enough to read whole.
// Names are UTF-8 with the zip's UTF-8 flag set; a design's name becomes a
// folder name that no unzip can turn into a path outside the folder the
// zip is unpacked in, and that every usual file system takes.

const encoder = new TextEncoder();

// Characters no folder name may hold on the usual file systems: the two
// separators, the ones Windows refuses, and the control characters.
const REFUSED = /[\/\\<>:"|?*\u0000-\u001f\u007f]/g;
// Names Windows keeps for its devices, with any extension.
const DEVICE = /^(con|prn|aux|nul|com[0-9]|lpt[0-9])(\..*)?$/i;
// Folder names are cut at this many characters (each at most 4 bytes in
// UTF-8: well under the 255 bytes a file system allows for a name).
const LONGEST = 60;

// A design's name as a folder name: separators and refused characters
// become "_", blanks and dots at either end go (".." and "." with them),
// a device name gains a "_", and an empty name becomes "design".
export function safeFolderName(name) {
  let safe = String(name).normalize('NFC').replace(REFUSED, '_');
  safe = safe.replace(/^[\s.]+|[\s.]+$/gu, '');
  safe = Array.from(safe).slice(0, LONGEST).join('').replace(/[\s.]+$/u, '');
  if (safe === '') return 'design';
  if (DEVICE.test(safe)) safe += '_';
  return safe;
}

// The folder names of a list of design names: each safe, and no two alike,
// even on a file system that ignores case ("No1", "no1 (2)"). A name that
// is a safe folder name as it is keeps it: the names that had to be made
// safe ("..", "CON") yield to the designs really called "design" or "CON_"
// and take a number.
export function folderNames(names) {
  const safe = names.map((name) => safeFolderName(name));
  const taken = new Set();
  const folders = names.map((name, i) => {
    const own = safe[i] === String(name) && !taken.has(safe[i].toLowerCase());
    if (own) taken.add(safe[i].toLowerCase());
    return own ? safe[i] : null;
  });
  return folders.map((folder, i) => {
    if (folder !== null) return folder;
    let next = safe[i];
    for (let n = 2; taken.has(next.toLowerCase()); ++n) next = `${safe[i]} (${n})`;
    taken.add(next.toLowerCase());
    return next;
  });
}

let crcTable = null;

function crc32(bytes) {
  if (crcTable === null) {
    crcTable = new Uint32Array(256);
    for (let n = 0; n < 256; ++n) {
      let c = n;
      for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
      crcTable[n] = c >>> 0;
    }
  }
  let crc = 0xffffffff;
  for (const b of bytes) crc = crcTable[(crc ^ b) & 0xff] ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

// The MS-DOS time and date of the entries, in local time as zip readers
// take them; 1980-01-01 00:00, the earliest there is, when none is given.
function dosTime(date) {
  if (!date || date.getFullYear() < 1980) return { time: 0, day: (0 << 9) | (1 << 5) | 1 };
  return {
    time: (date.getHours() << 11) | (date.getMinutes() << 5) | (date.getSeconds() >> 1),
    day: ((date.getFullYear() - 1980) << 9) | ((date.getMonth() + 1) << 5) | date.getDate(),
  };
}

const UTF8_NAMES = 0x0800;  // general-purpose flag bit 11
const MADE_BY_UNIX = (3 << 8) | 20;
const NEEDED = 20;
const FILE_MODE = 0o100644;
const FOLDER_MODE = 0o040755;
const DOS_FOLDER = 0x10;

// designs: [{name, files: [{name: 'tempoT.dat', bytes: Uint8Array}, ...]}].
// Returns the zip's bytes: for each design its folder, then its files.
export function zipDesigns(designs, date = null) {
  const folders = folderNames(designs.map((d) => d.name));
  const entries = [];
  designs.forEach((design, i) => {
    entries.push({ name: `${folders[i]}/`, bytes: new Uint8Array(0), folder: true });
    for (const file of design.files) {
      entries.push({ name: `${folders[i]}/${safeFolderName(file.name)}`, bytes: file.bytes, folder: false });
    }
  });
  if (entries.length > 0xffff) throw new Error('too many files for one zip');
  const { time, day } = dosTime(date);

  const parts = [];
  const central = [];
  let offset = 0;
  for (const entry of entries) {
    const name = encoder.encode(entry.name);
    const crc = crc32(entry.bytes);
    const size = entry.bytes.length;
    const local = new DataView(new ArrayBuffer(30));
    local.setUint32(0, 0x04034b50, true);
    local.setUint16(4, NEEDED, true);
    local.setUint16(6, UTF8_NAMES, true);
    local.setUint16(8, 0, true);  // stored
    local.setUint16(10, time, true);
    local.setUint16(12, day, true);
    local.setUint32(14, crc, true);
    local.setUint32(18, size, true);
    local.setUint32(22, size, true);
    local.setUint16(26, name.length, true);
    local.setUint16(28, 0, true);
    parts.push(new Uint8Array(local.buffer), name, entry.bytes);

    const head = new DataView(new ArrayBuffer(46));
    head.setUint32(0, 0x02014b50, true);
    head.setUint16(4, MADE_BY_UNIX, true);
    head.setUint16(6, NEEDED, true);
    head.setUint16(8, UTF8_NAMES, true);
    head.setUint16(10, 0, true);
    head.setUint16(12, time, true);
    head.setUint16(14, day, true);
    head.setUint32(16, crc, true);
    head.setUint32(20, size, true);
    head.setUint32(24, size, true);
    head.setUint16(28, name.length, true);
    // extra field, comment, disk number and internal attributes: none
    const mode = entry.folder ? FOLDER_MODE : FILE_MODE;
    head.setUint32(38, ((mode << 16) | (entry.folder ? DOS_FOLDER : 0)) >>> 0, true);
    head.setUint32(42, offset, true);
    central.push(new Uint8Array(head.buffer), name);
    offset += 30 + name.length + size;
  }
  const centralSize = central.reduce((n, p) => n + p.length, 0);
  if (offset + centralSize > 0xffffffff) throw new Error('the designs are too large for one zip');
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(8, entries.length, true);
  end.setUint16(10, entries.length, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, offset, true);

  const all = [...parts, ...central, new Uint8Array(end.buffer)];
  const out = new Uint8Array(all.reduce((n, p) => n + p.length, 0));
  let at = 0;
  for (const p of all) {
    out.set(p, at);
    at += p.length;
  }
  return out;
}
