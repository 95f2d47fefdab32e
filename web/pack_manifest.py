#!/usr/bin/env python3
"""Copies the built content pack into the site and writes its manifest, from which the
page fetches the pack a scene at a time.

    web/pack_manifest.py FROM TO      (build/content-opus build-web/content)

TO/manifest.json:
  files   every file of the pack: {"path", "size", "hash"} (SHA-256, 16 hex digits; the
          page asks for path?v=hash, so a changed file is never served from an old copy),
          and for a picture "start", its first bytes in base64: building a scene reads
          the size of every picture its templates name, long before any is drawn
  base    what every scene needs: pack.json and what it names, and every scene, template
          and data file (the engine lists them all at start; they are small)
  scenes  per scene, the files its JSON names, with the templates and data it names in
          turn, less the base and less the pictures in lesson folders (a scene reads its
          clips when it is built, but draws only its own lesson's pictures)
  lessons per "UNIT/LESSON", the files in that lesson's folders (.../unitU/lessonL/),
          which come with the scene the course opens for the lesson
Lists hold indexes into files.
"""
import base64
import hashlib
import json
import os
import re
import shutil
import sys

LESSON_FOLDER = re.compile(r'(?:^|/)unit(\d+)/lesson(\d+)/')
LISTED_FOLDERS = ('scenes/', 'templates/', 'data/')


def pack_files(root):
    found = []
    for folder, dirs, names in os.walk(root):
        dirs.sort()
        for name in sorted(names):
            path = os.path.relpath(os.path.join(folder, name), root).replace(os.sep, '/')
            found.append(path)
    return sorted(found)


def strings(value):
    if isinstance(value, str):
        yield value
    elif isinstance(value, list):
        for item in value:
            yield from strings(item)
    elif isinstance(value, dict):
        for key, item in value.items():
            yield key
            yield from strings(item)


class Pack:
    def __init__(self, root, paths):
        self.root = root
        self.paths = set(paths)
        self.by_stem = {}
        for path in paths:
            stem, _ = os.path.splitext(path)
            self.by_stem.setdefault(stem, []).append(path)
        self.json_cache = {}

    def named_by(self, text):
        """The files a string of content names: a file, a resource path without its
        extension, or a template or data asset by name."""
        if text in self.paths:
            yield text
        yield from self.by_stem.get(text, ())
        for folder in ('templates/', 'data/'):
            if folder + text + '.json' in self.paths:
                yield folder + text + '.json'

    def references(self, path):
        if path not in self.json_cache:
            try:
                with open(os.path.join(self.root, path), encoding='utf-8') as f:
                    value = json.load(f)
            except (OSError, ValueError) as error:
                # The engine reports a broken file with its own line; the manifest
                # only misses what that file would have named.
                print(f'pack_manifest: {path}: {error}', file=sys.stderr)
                value = None
            found = set()
            for text in strings(value):
                found.update(self.named_by(text))
            self.json_cache[path] = found
        return self.json_cache[path]

    def closure(self, start):
        seen = set()
        todo = list(start)
        while todo:
            path = todo.pop()
            if path in seen:
                continue
            seen.add(path)
            # Other scenes are never followed: each comes with its own load.
            if path.endswith('.json') and (path == start[0] or not path.startswith('scenes/')):
                todo.extend(self.references(path) - seen)
        return seen


def copy_pack(source, target, paths):
    for path in paths:
        src = os.path.join(source, path)
        dst = os.path.join(target, path)
        os.makedirs(os.path.dirname(dst), exist_ok=True)
        if not os.path.exists(dst) or os.path.getsize(dst) != os.path.getsize(src) or \
                os.path.getmtime(dst) < os.path.getmtime(src):
            shutil.copy2(src, dst)
    # What an older pack left behind is not part of the site.
    keep = set(paths) | {'manifest.json'}
    for path in pack_files(target):
        if path not in keep:
            os.remove(os.path.join(target, path))


PICTURE_START_BYTES = 64  # the signature and the header chunk, with room to spare


def entry(root, path):
    with open(os.path.join(root, path), 'rb') as f:
        data = f.read()
    found = {'path': path, 'size': len(data), 'hash': hashlib.sha256(data).hexdigest()[:16]}
    if path.endswith('.png'):
        found['start'] = base64.b64encode(data[:PICTURE_START_BYTES]).decode('ascii')
    return found


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: pack_manifest.py FROM TO')
    source, target = sys.argv[1:]
    if not os.path.isfile(os.path.join(source, 'pack.json')):
        sys.exit(f'pack_manifest: no content pack at {source}: run make first')
    paths = pack_files(source)
    pack = Pack(source, paths)
    index = {path: i for i, path in enumerate(paths)}

    base = pack.closure(['pack.json'])
    base.update(p for p in paths if p.startswith(LISTED_FOLDERS))
    scenes = {}
    for path in paths:
        if path.startswith('scenes/') and path.endswith('.json'):
            name = path[len('scenes/'):-len('.json')]
            files = pack.closure([path]) - base
            scenes[name] = sorted(index[p] for p in files
                                  if not (LESSON_FOLDER.search(p) and p.endswith('.png')))
    lessons = {}
    for path in paths:
        match = LESSON_FOLDER.search(path)
        if match:
            lessons.setdefault(f'{int(match[1])}/{int(match[2])}', []).append(index[path])

    copy_pack(source, target, paths)
    manifest = {
        'files': [entry(source, p) for p in paths],
        'base': sorted(index[p] for p in base),
        'scenes': scenes,
        'lessons': lessons,
    }
    text = json.dumps(manifest, separators=(',', ':'), sort_keys=True) + '\n'
    out = os.path.join(target, 'manifest.json')
    if not os.path.exists(out) or open(out, encoding='utf-8').read() != text:
        with open(out + '.new', 'w', encoding='utf-8') as f:
            f.write(text)
        os.replace(out + '.new', out)


if __name__ == '__main__':
    main()
