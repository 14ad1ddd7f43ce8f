#!/usr/bin/env python3
"""Writes the web build's site folder: what ships and nothing else of the build.

The game's tileloop.js, .wasm and .data get content-hashed names (a client may keep them for good); the
page, its script, the worker and the manifest keep theirs and are revalidated. Each text or binary that
shrinks gets precompressed siblings (NAME.gz, and NAME.br where Debian's brotli is installed) for the
server to pick by Accept-Encoding. The folder is written beside and swapped in whole.
"""
import argparse
import gzip
import hashlib
import json
import os
import shutil
import subprocess

# The game's own files, named by their content in the site (page.js maps the names for tileloop.js).
GAME_FILES = ["tileloop.js", "tileloop.wasm", "tileloop.data"]
# Home-screen icons made by tools/assets: picture name -> site name.
ICONS = {"app_icon_192": "icons/icon-192.png", "app_icon_512": "icons/icon-512.png",
         "app_icon_maskable": "icons/icon-maskable-512.png"}
# Types worth compressing (PNG is compressed already).
COMPRESSIBLE = (".html", ".js", ".wasm", ".data", ".webmanifest", ".json")
# Stands in page.js for the map of built names; keep in step with src/app/web/page.js.
FILES_MARKER = "{} /* built files */"
# Stand in sw.js; keep in step with src/app/web/sw.js.
VERSION_MARKER = "\"built version\""
PRECACHE_MARKER = "[] /* precached files */"
# Stands in page.js for the page's own words; keep in step with src/app/web/page.js.
TEXTS_MARKER = "{} /* page texts */"
THEME = "#1f2a4d"  # the ink of the game's pictures (tools/assets/Palette.h), also the icon's background


def content_hash(path):
    digest = hashlib.sha256()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 20), b""):
            digest.update(block)
    return digest.hexdigest()[:16]


def hashed_name(name, digest):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{digest}{ext}"


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def substitute(text, marker, value, what):
    if marker not in text:
        raise SystemExit(f"site.py: {what} lacks its marker {marker}")
    return text.replace(marker, value)


def page_texts(localization):
    """The "page." items of the game's localization table: {"base": {key: text}, "es": {...}, ...}."""
    with open(localization, encoding="utf-8") as f:
        items = json.load(f)["items"]
    texts = {"base": {}}
    for item in items:
        if not item["key"].startswith("page."):
            continue
        texts["base"][item["key"]] = item["base_value"]
        for translation in item.get("localized_values", []):
            texts.setdefault(translation["language"], {}).setdefault(item["key"], translation["value"])
    if not texts["base"]:
        raise SystemExit(f"site.py: {localization} has no page. texts")
    return texts


def manifest():
    return json.dumps({
        "name": "Tileloop",
        "short_name": "Tileloop",
        "description": "Slide rows and columns of tiles to match the picture.",
        "start_url": "./",
        "scope": "./",
        "display": "standalone",
        "orientation": "portrait",
        "theme_color": THEME,
        "background_color": "#000000",
        "icons": [
            {"src": ICONS["app_icon_192"], "sizes": "192x192", "type": "image/png", "purpose": "any"},
            {"src": ICONS["app_icon_512"], "sizes": "512x512", "type": "image/png", "purpose": "any"},
            {"src": ICONS["app_icon_maskable"], "sizes": "512x512", "type": "image/png", "purpose": "maskable"},
        ],
    }, indent=2) + "\n"


def precompress(folder):
    brotli = shutil.which("brotli")
    for root, _, names in os.walk(folder):
        for name in names:
            path = os.path.join(root, name)
            if not name.endswith(COMPRESSIBLE):
                continue
            size = os.path.getsize(path)
            with open(path, "rb") as f:
                data = f.read()
            # mtime 0: the same input gives the same bytes.
            packed = gzip.compress(data, compresslevel=9, mtime=0)
            if len(packed) < size:
                with open(path + ".gz", "wb") as f:
                    f.write(packed)
            if brotli:
                subprocess.run([brotli, "--quality=11", "--force", "--output=" + path + ".br", path], check=True)
                if os.path.getsize(path + ".br") >= size:
                    os.remove(path + ".br")


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--build", required=True, help="the web build's folder holding tileloop.js, .wasm, .data")
    parser.add_argument("--page", required=True, help="the page's sources (index.html, page.js, sw.js)")
    parser.add_argument("--pictures", required=True, help="the pictures folder holding the app icons")
    parser.add_argument("--legal", required=True, help="the shipped terms and privacy pages (assets/legal)")
    parser.add_argument("--localization", required=True, help="the game's Localization.json (the page's words)")
    parser.add_argument("--out", required=True, help="the site folder to write")
    args = parser.parse_args()

    out = os.path.abspath(args.out)
    staging = out + ".new"
    shutil.rmtree(staging, ignore_errors=True)
    os.makedirs(staging)
    built = {}
    for name in GAME_FILES:
        source = os.path.join(args.build, name)
        built[name] = hashed_name(name, content_hash(source))
        shutil.copyfile(source, os.path.join(staging, built[name]))
    for picture, name in ICONS.items():
        os.makedirs(os.path.dirname(os.path.join(staging, name)), exist_ok=True)
        shutil.copyfile(os.path.join(args.pictures, picture + ".png"), os.path.join(staging, name))
    with open(os.path.join(args.page, "index.html"), encoding="utf-8") as f:
        write(os.path.join(staging, "index.html"), f.read())
    with open(os.path.join(args.page, "page.js"), encoding="utf-8") as f:
        page = substitute(f.read(), FILES_MARKER, json.dumps(built, sort_keys=True), "page.js")
    page = substitute(page, TEXTS_MARKER, json.dumps(page_texts(args.localization), ensure_ascii=False, sort_keys=True),
                      "page.js")
    write(os.path.join(staging, "page.js"), page)
    write(os.path.join(staging, "manifest.webmanifest"), manifest())
    # The game opens these beside itself (assets/legal/NAME.html), also offline.
    legal = sorted(f"assets/legal/{name}" for name in os.listdir(args.legal) if name.endswith(".html"))
    for name in legal:
        os.makedirs(os.path.dirname(os.path.join(staging, name)), exist_ok=True)
        shutil.copyfile(os.path.join(args.legal, os.path.basename(name)), os.path.join(staging, name))

    # The worker precaches every file but itself; its version changes with any of them.
    precached = sorted(["./", "index.html", "page.js", "manifest.webmanifest", *built.values(), *ICONS.values(),
                        *legal])
    version = hashlib.sha256()
    for name in precached[1:]:
        version.update(name.encode() + b"\0" + content_hash(os.path.join(staging, name)).encode())
    with open(os.path.join(args.page, "sw.js"), encoding="utf-8") as f:
        worker = substitute(f.read(), VERSION_MARKER, json.dumps(version.hexdigest()[:16]), "sw.js")
    worker = substitute(worker, PRECACHE_MARKER, json.dumps(precached), "sw.js")
    write(os.path.join(staging, "sw.js"), worker)
    page = substitute(page, VERSION_MARKER, json.dumps(version.hexdigest()[:16]), "page.js")
    write(os.path.join(staging, "page.js"), page)

    precompress(staging)
    old = out + ".old"
    shutil.rmtree(old, ignore_errors=True)
    if os.path.exists(out):
        os.rename(out, old)
    os.rename(staging, out)
    shutil.rmtree(old, ignore_errors=True)


if __name__ == "__main__":
    main()
