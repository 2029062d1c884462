#!/usr/bin/env python3
"""The gallery page judged by a real browser: headless Chromium opens the page of a converted pack
from disk, offline. A page of the test's own holds the gallery in a frame and reads it as a visitor
would see it: every file listed, every picture loaded, the pairs marked different. Those must be
exactly the pairs `kelvoran-view --compare` calls different. Then Chromium takes a screenshot of
the gallery, which is read back: the art's colours and the frames of the differing cells show.

Usage (CTest runs it under the label chromium, in the normal build only):
    gallery_chromium_test.py KELVORAN KELVORAN_VIEW ART_FOLDER

Skipped (exit 77) without Chromium or the art."""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import png_pixels  # noqa: E402

SKIP = 77
FRAME = (0xFF, 0x00, 0x80)  # the frame of a differing cell, no colour of the palette
FILES_FROM_ART = 12


def Skip(why):
    print("Skipped: %s" % why)
    sys.exit(SKIP)


def Chromium(profile, *arguments):
    browser = shutil.which("chromium") or shutil.which("chromium-browser")
    command = [browser, "--headless", "--disable-gpu", "--disable-quic", "--no-first-run",
               "--disable-background-networking", "--disable-component-update", "--disable-sync",
               "--user-data-dir=" + profile]
    if os.geteuid() == 0:
        command.append("--no-sandbox")
    return subprocess.run(command + list(arguments), capture_output=True, timeout=120)


READER = """<!DOCTYPE html>
<html><body><pre id="result">waiting</pre>
<iframe id="gallery" src="gallery/index.html" width="1400" height="900"></iframe>
<script>
document.getElementById("gallery").onload = function () {
  var page = this.contentDocument;
  var images = Array.prototype.slice.call(page.images);
  var done = function () {
    var result = {
      files: Array.prototype.map.call(page.querySelectorAll("[data-file]"), function (p) {
        return p.getAttribute("data-file"); }),
      pairs: Array.prototype.map.call(page.querySelectorAll(".verdict"), function (p) {
        return [p.getAttribute("data-source"), p.getAttribute("data-converted"),
                p.classList.contains("differs"), p.offsetHeight > 0]; }),
      images: images.map(function (image) {
        return [image.getAttribute("src"), image.complete && image.naturalWidth > 0,
                image.offsetWidth > 0]; })
    };
    document.getElementById("result").textContent = JSON.stringify(result);
  };
  var waiting = images.filter(function (image) { return !image.complete; });
  if (waiting.length === 0) return done();
  var left = waiting.length;
  waiting.forEach(function (image) { image.onload = image.onerror = function () { if (--left === 0) done(); }; });
};
</script></body></html>
"""


def Main():
    kelvoran, viewer, art = sys.argv[1:4]
    if not shutil.which("chromium") and not shutil.which("chromium-browser"):
        Skip("no chromium (Debian package chromium)")
    screens = sorted(f for f in os.listdir(art) if f.lower().endswith(".ans"))[:FILES_FROM_ART] if os.path.isdir(art) else []
    if not screens:
        Skip("no art in %s" % art)
    work = tempfile.mkdtemp()
    try:
        pack, converted = os.path.join(work, "pack"), os.path.join(work, "converted")
        os.mkdir(pack)
        os.mkdir(converted)
        for name in screens:
            shutil.copy(os.path.join(art, name), pack)
        # Half the pack by each engine, and two conversions made to differ from their sources.
        half = [os.path.join(pack, s) for s in screens[:len(screens) // 2]]
        rest = [os.path.join(pack, s) for s in screens[len(screens) // 2:]]
        subprocess.run([kelvoran, "-q", "-t", converted] + half, check=True)
        subprocess.run([kelvoran, "-q", "-s", "-t", converted] + rest, check=True)
        with open(os.path.join(pack, "a glyph & <name>.ans"), "wb") as f:
            f.write(b"\x1b[1;33;44mHello\x1b[0m\r\nworld")
        with open(os.path.join(converted, "a glyph & <name>.avt"), "wb") as f:
            f.write(b"\x16\x01\x1eHellp\x16\x01\x07\r\nworld")
        with open(os.path.join(pack, "colour.ans"), "wb") as f:
            f.write(b"\x1b[31mred")
        with open(os.path.join(converted, "colour.avt"), "wb") as f:
            f.write(b"\x16\x01\x02red")
        with open(os.path.join(pack, "alone.ans"), "wb") as f:
            f.write(b"\x1b[1;36mno conversion")
        sources = sorted(os.path.join(pack, f) for f in os.listdir(pack))
        # The differing pairs first, so that the screenshot shows their frames.
        sources.sort(key=lambda name: not name.endswith(("<name>.ans", "colour.ans")))
        conversions = sorted(os.path.join(converted, f) for f in os.listdir(converted))
        os.chdir(work)
        relative = [os.path.relpath(name, work) for name in sources + conversions]
        made = subprocess.run([viewer, "--gallery", "gallery"] + relative, capture_output=True)
        failures = []
        if made.returncode != 1:
            failures.append("gallery status %d (1: a pair differs): %s" % (made.returncode, made.stderr))

        expected = {}
        for source in relative[:len(sources)]:
            base = os.path.splitext(os.path.basename(source))[0]
            match = [c for c in relative[len(sources):] if os.path.splitext(os.path.basename(c))[0] == base]
            for conversion in match:
                status = subprocess.run([viewer, "--compare", source, conversion], capture_output=True).returncode
                expected[(source, conversion)] = status == 1

        with open("reader.html", "w") as f:
            f.write(READER)
        dumped = Chromium(os.path.join(work, "profile-dom"), "--allow-file-access-from-files",
                          "--virtual-time-budget=20000", "--dump-dom", "file://" + os.path.join(work, "reader.html"))
        text = dumped.stdout.decode("utf-8", "replace")
        found = re.search(r'<pre id="result">(.*?)</pre>', text, re.S)
        if not found or found.group(1) == "waiting":
            failures.append("the page was not read: %s" % dumped.stderr.decode("utf-8", "replace")[-2000:])
        else:
            import html
            seen = json.loads(html.unescape(found.group(1)))
            missing = [name for name in relative if name not in seen["files"]]
            if missing:
                failures.append("files not listed: %s" % missing)
            unloaded = [image[0] for image in seen["images"] if not (image[1] and image[2])]
            if unloaded:
                failures.append("pictures that did not load or show: %s" % unloaded)
            if len(seen["images"]) != len(expected) + 1:
                failures.append("%d pictures for %d pairs and one lone file" % (len(seen["images"]), len(expected)))
            flagged = {(p[0], p[1]): p[2] for p in seen["pairs"]}
            if flagged != expected:
                wrong = sorted(set(flagged.items()) ^ set(expected.items()))
                failures.append("pairs flagged otherwise than --compare says: %s" % wrong)
            print("%d files listed, %d pictures loaded, %d pairs, %d differing (as --compare says)"
                  % (len(seen["files"]), len(seen["images"]), len(flagged), sum(flagged.values())))

        shot = os.path.join(work, "gallery.png")
        Chromium(os.path.join(work, "profile-shot"), "--window-size=1400,900", "--hide-scrollbars",
                 "--screenshot=" + shot, "file://" + os.path.join(work, "gallery", "index.html"))
        if not os.path.exists(shot):
            failures.append("no screenshot")
        else:
            width, height, rows = png_pixels.read_png(shot)
            colours = {pixel for row in rows for pixel in row}
            for colour, what in ((FRAME, "the frame of a differing cell"), ((0xFF, 0xFF, 0x55), "bright yellow art"),
                                 ((0x55, 0xFF, 0xFF), "bright cyan art")):
                if colour not in colours:
                    failures.append("the screenshot (%d x %d) shows no %s" % (width, height, what))
        for failure in failures:
            print("FAIL: " + failure)
        return 1 if failures else 0
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(Main())
