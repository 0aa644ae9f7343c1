// Starts Debian's Chromium headless with a software WebGL 1.0 (SwiftShader through ANGLE), for the
// browser tests and the benchmark, and reads screenshots as pixels.
'use strict';
const puppeteer = require('puppeteer-core');
const zlib = require('zlib');

const CHROMIUM = process.env.ZARVOLA_CHROMIUM || '/usr/bin/chromium';

async function launch() {
  return puppeteer.launch({
    executablePath: CHROMIUM,
    headless: true,
    protocolTimeout: 1800000,
    args: [
      '--use-angle=swiftshader',
      '--enable-unsafe-swiftshader',
      '--no-sandbox',
      '--disable-dev-shm-usage',
      '--autoplay-policy=no-user-gesture-required',
      '--window-size=1024,768',
    ],
    defaultViewport: {width: 1024, height: 768},
  });
}

// PNG (8-bit RGB or RGBA, not interlaced, as Chromium writes them) into {width, height, rgb}.
function decodePng(buffer) {
  const signature = '89504e470d0a1a0a';
  if (buffer.subarray(0, 8).toString('hex') !== signature) throw new Error('not a PNG');
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < buffer.length;) {
    const length = buffer.readUInt32BE(at);
    const type = buffer.toString('latin1', at + 4, at + 8);
    const body = buffer.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const depth = body[8], colour = body[9], interlace = body[12];
      if (depth !== 8 || interlace !== 0 || (colour !== 2 && colour !== 6))
        throw new Error(`PNG kind not read here: depth ${depth}, colour ${colour}, interlace ${interlace}`);
      channels = colour === 6 ? 4 : 3;
    } else if (type === 'IDAT') {
      data.push(body);
    } else if (type === 'IEND') {
      break;
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = rows.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? rows.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let i = 0; i < stride; ++i) {
      const a = i >= channels ? out[i - channels] : 0;
      const b = prev[i];
      const c = i >= channels ? prev[i - channels] : 0;
      let v = line[i];
      switch (filter) {
        case 0: break;
        case 1: v += a; break;
        case 2: v += b; break;
        case 3: v += (a + b) >> 1; break;
        case 4: {
          const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
          v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
          break;
        }
        default: throw new Error(`PNG filter ${filter}`);
      }
      out[i] = v & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let p = 0; p < width * height; ++p)
    for (let k = 0; k < 3; ++k) rgb[p * 3 + k] = rows[p * channels + k];
  return {width, height, rgb};
}

// Share of the pixels of two equal-sized pictures whose every channel differs by at most `levels`,
// within the box [x0,x1)x[y0,y1) (the whole picture without one).
function shareWithin(a, b, levels, box) {
  if (a.width !== b.width || a.height !== b.height) return 0;
  const {x0 = 0, y0 = 0, x1 = a.width, y1 = a.height} = box || {};
  let close = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const p = y * a.width + x;
      let ok = true;
      for (let k = 0; k < 3 && ok; ++k) ok = Math.abs(a.rgb[p * 3 + k] - b.rgb[p * 3 + k]) <= levels;
      close += ok;
    }
  return close / ((x1 - x0) * (y1 - y0));
}

// Share of the pixels that differ by more than `levels` in some channel, within the box [x0,x1)x[y0,y1).
function changedShare(a, b, levels, box) {
  const {x0 = 0, y0 = 0, x1 = a.width, y1 = a.height} = box || {};
  let changed = 0;
  for (let y = y0; y < y1; ++y)
    for (let x = x0; x < x1; ++x) {
      const p = (y * a.width + x) * 3;
      for (let k = 0; k < 3; ++k)
        if (Math.abs(a.rgb[p + k] - b.rgb[p + k]) > levels) {
          ++changed;
          break;
        }
    }
  return changed / ((x1 - x0) * (y1 - y0));
}

// {width, height, rgb} as an 8-bit RGB PNG: for looking at a picture that came as raw rows (a Linux frame).
const CRC_TABLE = Array.from({length: 256}, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function encodePng(picture) {
  const {width, height, rgb} = picture;
  const stride = width * 3;
  const raw = Buffer.alloc((stride + 1) * height);
  for (let y = 0; y < height; ++y) rgb.copy(raw, y * (stride + 1) + 1, y * stride, (y + 1) * stride);
  const chunk = (type, body) => {
    const head = Buffer.alloc(8);
    head.writeUInt32BE(body.length, 0);
    head.write(type, 4, 'latin1');
    let crc = 0xffffffff;
    for (const byte of Buffer.concat([head.subarray(4), body])) crc = CRC_TABLE[(crc ^ byte) & 255] ^ (crc >>> 8);
    const tail = Buffer.alloc(4);
    tail.writeUInt32BE((crc ^ 0xffffffff) >>> 0, 0);
    return Buffer.concat([head, body, tail]);
  };
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header[8] = 8;  // bits a channel
  header[9] = 2;  // RGB
  return Buffer.concat([Buffer.from('89504e470d0a1a0a', 'hex'), chunk('IHDR', header),
                        chunk('IDAT', zlib.deflateSync(raw)), chunk('IEND', Buffer.alloc(0))]);
}

module.exports = {launch, decodePng, encodePng, shareWithin, changedShare};
