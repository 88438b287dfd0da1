#!/usr/bin/env bash
# moxtool as git's driver, at its targets: a tile merge (`moxtool merge`)
# and a tile's `show --text` each within 5 ms as a whole process, beside
# git's own text merge of the tile's text (`git merge-file`) and `od`
# turning the same file into numbers; and `git merge` of two branches that
# each changed 1,000 tiles (different pixels) with moxtool's drivers within
# 3 times the same merge of the same files with git's plain handling of
# binary files (every tile a conflict). Times are medians.
#
#   git_bench.sh BUILD_DIR
set -u
build=$(realpath "${1:?usage: $0 BUILD_DIR}")
moxtool=$build/moxtool
palettes=$build/palettes.dat
[[ -x $moxtool && -f $palettes ]] || { echo "git_bench: build moxtool first"; exit 1; }
command -v git >/dev/null || { echo "git_bench: git is not installed"; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 - "$moxtool" "$palettes" "$work" <<'PY'
import os, random, shutil, statistics, subprocess, sys, time

moxtool, palettes, work = sys.argv[1:4]
env = dict(os.environ, HOME=work, GIT_CONFIG_NOSYSTEM="1", GIT_AUTHOR_NAME="B",
           GIT_AUTHOR_EMAIL="b@example.org", GIT_COMMITTER_NAME="B",
           GIT_COMMITTER_EMAIL="b@example.org")
head = bytes([0xFD, 0, 0, 0, 0, 0x44, 0x06, 39, 0, 39, 0])
rng = random.Random(1)


def median_ms(command, rounds=7, runs=25):
    """A whole process's time: the median round of `runs` runs one after
    the other from a shell, as git starts its drivers."""
    loop = f'for i in $(seq {runs}); do "$@" >/dev/null 2>&1; done'
    times = []
    for _ in range(rounds):
        t0 = time.perf_counter()
        subprocess.run(["sh", "-c", loop, "sh"] + command, cwd=work, env=env)
        times.append((time.perf_counter() - t0) / runs)
    return statistics.median(times) * 1000


def git(where, *args):
    return subprocess.run(["git"] + list(args), cwd=where, env=env, capture_output=True)


# One tile three ways, and its text.
base = bytearray(rng.randrange(0, 256) for _ in range(1600))
ours, theirs = bytearray(base), bytearray(base)
ours[5], theirs[1500] = 1, 2
for name, px in (("base", base), ("ours", ours), ("theirs", theirs)):
    open(os.path.join(work, name), "wb").write(head + bytes(px))
    text = subprocess.run([moxtool, "show", "./" + name, "--as", "tile"], capture_output=True)
    open(os.path.join(work, name + ".txt"), "wb").write(text.stdout)
merge_ms = median_ms([moxtool, "merge", "base", "ours", "theirs", "--path", "T.mox"])
text_merge_ms = median_ms(["git", "merge-file", "-p", "ours.txt", "base.txt", "theirs.txt"])
show_ms = median_ms([moxtool, "show", "./base", "--as", "tile", "--text"])
od_ms = median_ms(["od", "-An", "-tu1", "base"])


def library(name, drivers):
    """A repository whose branches `left` and `right` each changed other
    pixels of the same 1,000 tiles."""
    repo = os.path.join(work, name)
    os.mkdir(repo)
    git(repo, "init", "-q", "-b", "main")
    tiles = os.path.join(repo, "tiles")
    os.mkdir(tiles)
    shutil.copyfile(palettes, os.path.join(tiles, "palettes.dat"))
    pics = {}
    r = random.Random(2)
    for k in range(1000):
        pics[k] = bytearray(r.randrange(0, 256) for _ in range(1600))
        open(os.path.join(tiles, "T%04d.mox" % k), "wb").write(head + bytes(pics[k]))
    if drivers:
        subprocess.run([moxtool, "-C", tiles, "git", "setup"], env=env, capture_output=True)
    git(repo, "add", "-A")
    git(repo, "commit", "-q", "-m", "tiles")
    for branch, at, colour in (("left", 10, 1), ("right", 1590, 2)):
        git(repo, "checkout", "-q", "-b", branch, "main")
        for k, px in pics.items():
            changed = bytearray(px)
            changed[at] = colour
            open(os.path.join(tiles, "T%04d.mox" % k), "wb").write(head + bytes(changed))
        git(repo, "commit", "-q", "-a", "-m", branch)
    return repo


def merge_seconds(repo, rounds=5):
    left = git(repo, "rev-parse", "left").stdout.decode().strip()
    times, status = [], None
    for _ in range(rounds):
        git(repo, "merge", "--abort")
        git(repo, "checkout", "-q", "-f", "left")
        # A merge that went through moved the branch on.
        git(repo, "reset", "-q", "--hard", left)
        t0 = time.perf_counter()
        status = git(repo, "merge", "-q", "--no-edit", "right").returncode
        times.append(time.perf_counter() - t0)
    git(repo, "merge", "--abort")
    git(repo, "reset", "-q", "--hard", left)
    return statistics.median(times), status


driven = library("driven", True)
with_drivers, driven_status = merge_seconds(driven)
# git's own cost of a merge driver for each file: three scratch files and a
# shell, here for a driver that does nothing.
git(driven, "config", "merge.mox.driver", "true")
floor, _ = merge_seconds(driven, rounds=3)
plain, plain_status = merge_seconds(library("plain", False))
if driven_status != 0:
    print(f"git_bench: the merge with the drivers ended with status {driven_status}")
    sys.exit(1)
ratio = with_drivers / plain

print(f"moxtool merge of a tile        {merge_ms:7.2f} ms  (target: within 5 ms; "
      f"git merge-file of its text {text_merge_ms:.2f} ms)")
print(f"moxtool show --text of a tile  {show_ms:7.2f} ms  (target: within 5 ms; od of it {od_ms:.2f} ms)")
print(f"git merge, 1,000 tiles, drivers {with_drivers:6.2f} s   ({ratio:.1f} times git's binary "
      f"handling, {plain:.2f} s, every tile a conflict there; target: within 3 times; "
      f"a driver that does nothing: {floor:.2f} s)")
figures = os.environ.get("MOX_BENCH_FIGURES")
if figures:
    met = lambda ok: "met" if ok else "MISSED"
    with open(figures, "a") as f:
        f.write(f"moxtool merge of a tile, whole process\t{merge_ms:.2f}\tms\t<= 5\t"
                f"{met(merge_ms <= 5)}\tgit merge-file of its text {text_merge_ms:.2f} ms\n")
        f.write(f"moxtool show --text of a tile, whole process\t{show_ms:.2f}\tms\t<= 5\t"
                f"{met(show_ms <= 5)}\tod of it {od_ms:.2f} ms\n")
        f.write(f"git merge of 1000 changed tiles with the drivers\t{ratio:.2f}\tx binary\t<= 3\t"
                f"{met(ratio <= 3)}\tbinary handling {plain:.2f} s, drivers {with_drivers:.2f} s, "
                f"a driver doing nothing {floor:.2f} s\n")
PY
