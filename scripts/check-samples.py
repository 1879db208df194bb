#!/usr/bin/python3
"""Checks the sample photographs against their manifest, as a later measurement will trust it.

    scripts/check-samples.py FOLDER

Every JPEG of FOLDER is listed in samples.json and the other way round; each is
as large as listed once its EXIF orientation is applied, and carries that tag;
and the page's corners found in the pixels (its four edges traced where the
brightness crosses halfway from table to paper, each fitted with a line) lie
within half a pixel of the listed ones, so a slip of the half-pixel convention
shows. Exit status 1 with the reasons when not.
"""
import json
import os
import sys

try:
    import numpy as np
    from PIL import Image, ImageOps
except ImportError as missing:
    sys.exit(f"check-samples: the Python module {missing.name} is missing "
             "(apt-get install python3-pil python3-numpy, or run scripts/install-deps.sh)")

CORNERS = ("top_left", "top_right", "bottom_right", "bottom_left")
TOLERANCE_PX = 0.5
REACH_PX = 12


def sample_at(grey, points):
    """Brightness at points between pixels, bilinear; pixel (i, j) has its value at its centre i + 0.5, j + 0.5."""
    x, y = points[:, 0] - 0.5, points[:, 1] - 0.5
    x0, y0 = np.floor(x).astype(int), np.floor(y).astype(int)
    fx, fy = x - x0, y - y0
    top = grey[y0, x0] * (1 - fx) + grey[y0, x0 + 1] * fx
    bottom = grey[y0 + 1, x0] * (1 - fx) + grey[y0 + 1, x0 + 1] * fx
    return top * (1 - fy) + bottom * fy


def edge_line(grey, start, end):
    """A point and direction of the line fitted to the page's edge found near start..end."""
    along = (end - start) / np.linalg.norm(end - start)
    normal = np.array([-along[1], along[0]])  # points into the page for clockwise corners
    steps = np.arange(-REACH_PX, REACH_PX + 1)
    found = []
    for t in np.linspace(0.15, 0.85, 40):
        middle = start + (end - start) * t
        points = middle + normal * steps[:, None]
        profile = sample_at(grey, points)
        table, paper = np.median(profile[:5]), np.median(profile[-5:])
        half = (table + paper) / 2
        rising = np.nonzero((profile[:-1] <= half) & (profile[1:] > half))[0]
        if paper - table < 40 or len(rising) == 0:
            continue
        i = rising[-1]
        fraction = (half - profile[i]) / (profile[i + 1] - profile[i])
        found.append(middle + normal * (steps[i] + fraction))
    if len(found) < 20:
        return None
    found = np.array(found)
    mean = found.mean(axis=0)
    return mean, np.linalg.svd(found - mean)[2][0]


def crossing(first, second):
    (p, d), (q, e) = first, second
    t = np.linalg.solve(np.array([d, -e]).T, q - p)[0]
    return p + d * t


def check(folder, sample):
    problems = []
    name = sample["file"]
    path = os.path.join(folder, name)
    if not os.path.exists(path):
        return [f"{name}: listed but missing"]
    with Image.open(path) as stored:
        tag = stored.getexif().get(0x0112, 1)
        shown = ImageOps.exif_transpose(stored)
    if tag != sample["exif_orientation"]:
        problems.append(f"{name}: EXIF orientation {tag}, listed {sample['exif_orientation']}")
    if shown.size != (sample["width"], sample["height"]):
        problems.append(f"{name}: shown {shown.size}, listed {(sample['width'], sample['height'])}")
        return problems
    if not sample["lines"] or not all(line.strip() for line in sample["lines"]):
        problems.append(f"{name}: empty or blank text lines")
    listed = [np.array(sample["corners"][corner], float) for corner in CORNERS]
    grey = np.asarray(shown.convert("L"), np.float32)
    edges = [edge_line(grey, listed[k], listed[(k + 1) % 4]) for k in range(4)]
    if any(edge is None for edge in edges):
        return problems + [f"{name}: a page edge is not where the corners say"]
    for k, corner in enumerate(CORNERS):
        seen = crossing(edges[k - 1], edges[k])
        off = float(np.linalg.norm(seen - listed[k]))
        if off > TOLERANCE_PX:
            problems.append(f"{name}: {corner} seen at {seen.round(2).tolist()}, listed {listed[k].tolist()} "
                            f"({off:.2f} px off)")
    return problems


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    folder = sys.argv[1]
    try:
        with open(os.path.join(folder, "samples.json"), encoding="utf-8") as manifest:
            samples = json.load(manifest)["samples"]
    except (OSError, ValueError, KeyError) as error:
        sys.exit(f"check-samples: no usable samples.json in {folder}: {error}")
    problems = []
    jpegs = {name for name in os.listdir(folder) if name.lower().endswith((".jpg", ".jpeg"))}
    problems += [f"{name}: not listed in samples.json" for name in sorted(jpegs - {s["file"] for s in samples})]
    if len(samples) < 3:
        problems.append(f"only {len(samples)} samples listed")
    for sample in samples:
        problems += check(folder, sample)
    for problem in problems:
        print(problem, file=sys.stderr)
    print(f"{len(samples)} samples checked, {len(problems)} problems")
    sys.exit(1 if problems else 0)


if __name__ == "__main__":
    main()
