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
  first   per scene, the pictures its own screens show: those that fields of its
          objects' components name (a field's own text, not an entry of a list, which a
          behaviour shows one at a time; inactive objects too: a panel shown a moment
          later must not wait for the network); a scene load waits for these, for
          everything of its own that is not a picture and for its lesson's files, while
          its other pictures follow at once
  lessons per "UNIT/LESSON", the files in that lesson's folders (.../unitU/lessonL/),
          and the pictures named beside them in a data file's entry (the lesson's six
          words), which come with the scene the course opens for the lesson
  templates per template, the pictures it names (a lesson's story template: its first
          steps show them)
A file no scene names (a clip whose name a behaviour makes up) goes with every scene
that has other files in its folder.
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


def first_pictures(pack, path):
    """The pictures named by the fields of the components of the scene's objects."""
    try:
        with open(os.path.join(pack.root, path), encoding='utf-8') as f:
            scene = json.load(f)
    except (OSError, ValueError):
        return set()
    found = set()

    def walk(node):
        if not isinstance(node, dict):
            return
        for component in node.get('components', []) or []:
            fields = component.get('fields') if isinstance(component, dict) else None
            for value in (fields.values() if isinstance(fields, dict) else ()):
                if isinstance(value, str):
                    found.update(p for p in pack.named_by(value) if p.endswith('.png'))
        for child in node.get('children', []) or []:
            walk(child)

    for root in (scene.get('objects', []) if isinstance(scene, dict) else []) or []:
        walk(root)
    return found


def lesson_entries(pack, path):
    """(lesson key, pictures) for each entry of a data file whose names reach into one
    lesson's folders alone."""
    try:
        with open(os.path.join(pack.root, path), encoding='utf-8') as f:
            value = json.load(f)
    except (OSError, ValueError):
        return []
    found = []

    # The innermost entries: an entry whose own entries reach a lesson is not one.
    def walk(node):
        if isinstance(node, list):
            return any([walk(item) for item in node])
        if not isinstance(node, dict):
            return False
        if any([walk(item) for item in node.values()]):
            return True
        named = set()
        for text in strings(node):
            named.update(pack.named_by(text))
        keys = {f'{int(m[1])}/{int(m[2])}' for m in map(LESSON_FOLDER.search, named) if m}
        if len(keys) != 1:
            return False
        found.append((keys.pop(), {p for p in named if p.endswith('.png')}))
        return True

    walk(value)
    return found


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
    first = {}
    for path in paths:
        if path.startswith('scenes/') and path.endswith('.json'):
            name = path[len('scenes/'):-len('.json')]
            files = pack.closure([path]) - base
            scenes[name] = sorted(index[p] for p in files
                                  if not (LESSON_FOLDER.search(p) and p.endswith('.png')))
            first[name] = sorted(index[p] for p in first_pictures(pack, path) - base)
    # Files no group has, with the scenes that use their folder.
    grouped = set(base).union(*(set(paths[i] for i in files) for files in scenes.values()))
    grouped.update(p for p in paths if LESSON_FOLDER.search(p))
    for path in paths:
        if path in grouped:
            continue
        folder = os.path.dirname(path)
        for files in scenes.values():
            if any(os.path.dirname(paths[i]) == folder for i in files):
                files.append(index[path])
    for files in scenes.values():
        files.sort()
    templates = {}
    for path in paths:
        if path.startswith('templates/') and path.endswith('.json'):
            name = path[len('templates/'):-len('.json')]
            templates[name] = sorted(index[p] for p in pack.closure([path]) - base if p.endswith('.png'))
    lessons = {}
    for path in paths:
        match = LESSON_FOLDER.search(path)
        if match:
            lessons.setdefault(f'{int(match[1])}/{int(match[2])}', []).append(index[path])
    for path in paths:
        if path.startswith('data/') and path.endswith('.json'):
            for key, pictures in lesson_entries(pack, path):
                lessons[key] = sorted(set(lessons.get(key, [])) | {index[p] for p in pictures})

    copy_pack(source, target, paths)
    manifest = {
        'files': [entry(source, p) for p in paths],
        'base': sorted(index[p] for p in base),
        'scenes': scenes,
        'first': first,
        'lessons': lessons,
        'templates': templates,
    }
    text = json.dumps(manifest, separators=(',', ':'), sort_keys=True) + '\n'
    out = os.path.join(target, 'manifest.json')
    if not os.path.exists(out) or open(out, encoding='utf-8').read() != text:
        with open(out + '.new', 'w', encoding='utf-8') as f:
            f.write(text)
        os.replace(out + '.new', out)


if __name__ == '__main__':
    main()
