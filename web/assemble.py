#!/usr/bin/env python3
"""Assembles the published site from the page's sources (web/) and the built files.

Every file but index.html, the manifest and the service worker gets its content's hash in its name, so
a static host may let browsers keep them for ever; index.html names them, with the sizes of the two big
downloads (the page's loading bar knows the whole size from the start). The service worker gets the
list of files to keep and a cache name made from a hash of the whole site. Text files and the program
get a gzipped copy beside them (name.gz), for hosts that send such copies (nginx's gzip_static).

Usage: assemble.py WEB_FOLDER BUILT_FOLDER SITE_FOLDER
  BUILT_FOLDER holds zarvola.js, zarvola.wasm, zarvola-data.js, zarvola.data.gz, icon-192.png and
  icon-512.png, and optionally zarvola-ground.js (the Worker that makes the grass and the road, when
  the data file lacks them), czetekno.mp3 (the music, when it is not in the data file: the page fetches
  it after the rest), race.png (the sharing picture) and zarvola-watch.js and .wasm (the viewer of a
  record board's races).
"""
import gzip
import hashlib
import json
import os
import shutil
import sys


def hashed_name(name, data):
    digest = hashlib.sha256(data).hexdigest()[:12]
    stem, dot, ext = name.partition('.')
    return f'{stem}.{digest}.{ext}'


def main():
    web, built, site = sys.argv[1:4]
    shutil.rmtree(site, ignore_errors=True)
    os.makedirs(site)
    sources = {name: os.path.join(web, name) for name in ('page.js', 'page.css', 'board_link.js', 'watch.js')}
    for name in ('zarvola.js', 'zarvola.wasm', 'zarvola-data.js', 'zarvola.data.gz', 'zarvola-ground.js',
                 'czetekno.mp3', 'icon-192.png', 'icon-512.png', 'race.png', 'zarvola-watch.js',
                 'zarvola-watch.wasm'):
        if os.path.exists(os.path.join(built, name)):
            sources[name] = os.path.join(built, name)
    published = {}
    contents = {}
    for name, path in sources.items():
        with open(path, 'rb') as f:
            data = f.read()
        published[name] = hashed_name(name, data)
        contents[published[name]] = data

    files = {
        'program': published['zarvola.js'], 'wasm': published['zarvola.wasm'],
        'dataScript': published['zarvola-data.js'], 'data': published['zarvola.data.gz'],
        'ground': published.get('zarvola-ground.js', ''), 'music': published.get('czetekno.mp3', ''),
        'wasmSize': len(contents[published['zarvola.wasm']]), 'dataSize': len(contents[published['zarvola.data.gz']]),
        'offline': True,
    }
    # Watching a record board's race runs another program (web/watch.js).
    if 'zarvola-watch.wasm' in published:
        files.update({'watchProgram': published['zarvola-watch.js'], 'watchWasm': published['zarvola-watch.wasm'],
                      'watchWasmSize': len(contents[published['zarvola-watch.wasm']])})
    with open(os.path.join(web, 'index.html'), encoding='utf-8') as f:
        page = f.read()
    picture = published.get('race.png', published['icon-512.png'])
    # The big downloads start as the page is read, before its script runs (the script's fetches take
    # them from there).
    preloads = ''.join(f'<link rel="preload" href="{published[name]}" as="fetch" crossorigin>\n'
                       for name in ('zarvola.wasm', 'zarvola.data.gz', 'zarvola.js', 'zarvola-data.js'))
    for old, new in (('href="page.css"', f'href="{published["page.css"]}"'),
                     ('<script src="page.js"', '<script type="application/json" id="site-files">' +
                      json.dumps(files) + '</script>\n<script src="' + published['page.js'] + '"'),
                     ('<script src="board_link.js"', f'<script src="{published["board_link.js"]}"'),
                     ('<script src="watch.js"', f'<script src="{published["watch.js"]}"'),
                     ('href="icon-192.png"', f'href="{published["icon-192.png"]}"'),
                     ('<link rel="manifest"', preloads + '<link rel="manifest"'),
                     ('content="race.png"', f'content="{picture}"')):
        if old not in page:
            sys.exit(f'assemble.py: index.html lacks {old}')
        page = page.replace(old, new)
    contents['index.html'] = page.encode('utf-8')

    manifest = {
        'name': 'Zarvola', 'short_name': 'Zarvola',
        'description': 'A small 3D taxi race: drive through the town\'s checkpoints before six rivals do.',
        'id': './', 'start_url': './', 'scope': './',
        'display': 'fullscreen', 'orientation': 'landscape',
        'background_color': '#111111', 'theme_color': '#1b1b1b',
        'icons': [{'src': published['icon-192.png'], 'sizes': '192x192', 'type': 'image/png', 'purpose': 'any'},
                  {'src': published['icon-512.png'], 'sizes': '512x512', 'type': 'image/png', 'purpose': 'any'}],
    }
    contents['manifest.webmanifest'] = (json.dumps(manifest, indent=1) + '\n').encode('utf-8')

    # The worker keeps every file the game needs (not the picture for shared links); its cache is named
    # by all of them together. Watching needs the board, so its program is not kept for offline play.
    watcher = {published[n] for n in ('zarvola-watch.js', 'zarvola-watch.wasm') if n in published}
    kept = sorted(n for n in contents
                  if n != 'index.html' and n not in watcher and not n.startswith('race.')) + ['./']
    whole = hashlib.sha256()
    for name in sorted(contents):
        whole.update(name.encode('utf-8') + b'\0' + hashlib.sha256(contents[name]).digest())
    with open(os.path.join(web, 'sw.js'), encoding='utf-8') as f:
        worker = f.read()
    worker = worker.replace('@SITE_HASH@', whole.hexdigest()[:16]).replace('@SITE_FILES@', json.dumps(kept))
    contents['sw.js'] = worker.encode('utf-8')

    for name, data in contents.items():
        with open(os.path.join(site, name), 'wb') as f:
            f.write(data)
        if name.endswith(('.html', '.js', '.css', '.wasm', '.webmanifest')):
            with open(os.path.join(site, name + '.gz'), 'wb') as f:
                f.write(gzip.compress(data, 9, mtime=0))
    print(f'assemble.py: {len(contents)} files, site version {whole.hexdigest()[:16]}')


if __name__ == '__main__':
    main()
