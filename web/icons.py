#!/usr/bin/env python3
"""The web app's icons, drawn from the desktop's SVG icon with librsvg's rsvg-convert:

    web/icons.py ICON.svg OUT_DIR

OUT_DIR/icon-192.png and icon-512.png: the icon as it is;
OUT_DIR/icon-maskable-512.png: the icon shrunk into the middle of a full square of its
own blue, so that a launcher's circle or squircle mask cuts nothing of it.
"""
import os
import re
import subprocess
import sys
import tempfile

# A launcher's mask keeps at least the middle circle of 80 % of the side.
MASKABLE_SCALE = 0.72


def render(svg_file, side, out):
    subprocess.run(['rsvg-convert', '--width', str(side), '--height', str(side), '--output', out,
                    svg_file], check=True)


def maskable(svg_text):
    match = re.search(r'<svg\b[^>]*>(.*)</svg>', svg_text, re.S)
    size = re.search(r'viewBox="0 0 (\d+(?:\.\d+)?) (\d+(?:\.\d+)?)"', svg_text)
    fill = re.search(r'<rect\b[^>]*fill="(#[0-9a-fA-F]{3,6})"', svg_text)
    if not match or not size:
        sys.exit('icons: expected an <svg> with a viewBox "0 0 W H"')
    w, h = float(size[1]), float(size[2])
    dx, dy = w * (1 - MASKABLE_SCALE) / 2, h * (1 - MASKABLE_SCALE) / 2
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w:g}" height="{h:g}" '
            f'viewBox="0 0 {w:g} {h:g}"><rect width="{w:g}" height="{h:g}" '
            f'fill="{fill[1] if fill else "#2b7bd6"}"/>'
            f'<g transform="translate({dx:g} {dy:g}) scale({MASKABLE_SCALE:g})">{match[1]}</g></svg>\n')


def main():
    if len(sys.argv) != 3:
        sys.exit('usage: icons.py ICON.svg OUT_DIR')
    svg_file, out = sys.argv[1:]
    with open(svg_file, encoding='utf-8') as f:
        text = f.read()
    os.makedirs(out, exist_ok=True)
    for side in (192, 512):
        render(svg_file, side, os.path.join(out, f'icon-{side}.png'))
    with tempfile.NamedTemporaryFile('w', suffix='.svg', delete=False, encoding='utf-8') as f:
        f.write(maskable(text))
    try:
        render(f.name, 512, os.path.join(out, 'icon-maskable-512.png'))
    finally:
        os.unlink(f.name)


if __name__ == '__main__':
    main()
