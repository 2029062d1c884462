#!/usr/bin/env python3
"""Does kelvoran-view --compare tell what a real AVATAR terminal shows? For every file of FOLDER,
both engines' conversions are judged twice: by Qodem (the Qodem tools' compare.py, which draws the
source with Qodem's ANSI emulation and the conversion with its AVATAR one) and by
`kelvoran-view --terminal=qodem --compare`. Prints per engine how many draw as their source by
each judge and every file where the judges disagree; then, for `--terminal=avatar`, the default
conversions that keep an escape sequence and are not reported as differing.

Usage, from the project's root, once Qodem is built (see the Qodem tools' README):
    python3 bench/viewer_agreement.py QODEM_TOOLS FOLDER [--jobs J]
Takes build/kelvoran and build/kelvoran-view, and Qodem from $QODEM."""
import argparse
import concurrent.futures
import os
import shutil
import subprocess
import sys
import tempfile

ENGINES = [("default", []), ("--screen", ["--screen"])]


def keeps_escape(tools, avt):
    """Whether the AVATAR/0 text holds an ESC that is not an operand of a code (the Qodem
    tools' reading of the codes)."""
    sys.path.insert(0, tools)
    import compare  # noqa: E402
    return any(kind == "esc" for kind, _ in compare.avt_tokens(avt))


def convert(kelvoran, source, args, work):
    shutil.copy(source, os.path.join(work, "x.ans"))
    subprocess.run([kelvoran] + args + ["x.ans"], cwd=work, capture_output=True, check=True)
    return os.path.join(work, "x.ans"), os.path.join(work, "x.avt")


def judge(tools, viewer, kelvoran, source, args):
    work = tempfile.mkdtemp(prefix="viewer-agreement.")
    try:
        ans, avt = convert(kelvoran, source, args, work)
        qodem = subprocess.run([sys.executable, os.path.join(tools, "compare.py"), ans, avt], capture_output=True)
        if qodem.returncode not in (0, 1):
            raise RuntimeError("compare.py failed on %s: %s" % (source, qodem.stdout.decode()))
        verdicts = {"qodem": qodem.returncode == 0}
        # "view": kelvoran-view's verdict reading as Qodem; "pure": as a pure AVATAR/0 terminal.
        for key, terminal in (("view", "qodem"), ("pure", "avatar")):
            view = subprocess.run([viewer, "--terminal=" + terminal, "--compare", ans, avt], capture_output=True)
            if view.returncode not in (0, 1):
                raise RuntimeError("kelvoran-view failed on %s: %s" % (source, view.stderr.decode()))
            verdicts[key] = view.returncode == 0
        with open(avt, "rb") as f:
            verdicts["escapes"] = keeps_escape(tools, f.read())
        return verdicts
    finally:
        shutil.rmtree(work, ignore_errors=True)


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("tools")
    ap.add_argument("folder")
    ap.add_argument("--jobs", type=int, default=4)
    opts = ap.parse_args()
    viewer = os.path.abspath("build/kelvoran-view")
    kelvoran = os.path.abspath("build/kelvoran")
    files = sorted(os.path.join(opts.folder, f) for f in os.listdir(opts.folder) if f.lower().endswith(".ans"))
    status = 0
    with concurrent.futures.ThreadPoolExecutor(opts.jobs) as pool:
        for engine, args in ENGINES:
            results = list(pool.map(lambda f: judge(opts.tools, viewer, kelvoran, f, args), files))
            qodem_same = sum(r["qodem"] for r in results)
            agree = sum(1 for r in results if r["qodem"] == r["view"])
            print("%-8s  Qodem: %d of %d same  kelvoran-view --terminal=qodem: %d same  agree on %d of %d"
                  % (engine, qodem_same, len(files), sum(r["view"] for r in results), agree, len(files)))
            for f, r in zip(files, results):
                if r["qodem"] != r["view"]:
                    status = 1
                    print("  disagree: %s (Qodem %s, kelvoran-view %s)" % (os.path.basename(f),
                          "same" if r["qodem"] else "differs", "same" if r["view"] else "differs"))
            if engine == "default":
                kept = [f for f, r in zip(files, results) if r["escapes"]]
                missed = [f for f, r in zip(files, results) if r["escapes"] and r["pure"]]
                print("          --terminal=avatar: %d keep an escape sequence, %d of them reported as differing"
                      % (len(kept), len(kept) - len(missed)))
                for f in missed:
                    status = 1
                    print("  not reported: %s" % os.path.basename(f))
    return status


if __name__ == "__main__":
    sys.exit(main())
