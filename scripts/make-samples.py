#!/usr/bin/python3
"""Makes the sample photographs of printed pages and the manifest beside them.

    scripts/make-samples.py [--orientation-sample] OUTPUT_FOLDER

Each sample is a camera-like JPEG of one printed page lying on a darker table:
real words, a table or a printed picture, slight perspective, uneven light,
lens blur and sensor noise. OUTPUT_FOLDER/samples.json records what each page
shows (its text lines in reading order, the table's cells, the picture) and
where the page's four corners truly are in the photo, so text recognition and
page straightening can be measured against it (docs/samples.md).

--orientation-sample adds page4.jpg, taken with the camera held upright: its
pixels are stored turned a quarter to the left and tagged EXIF Orientation 6,
as a phone stores them.

The output is the same on every run (fixed random seeds), and the manifest is
written last, so a build system can take it as the sign that all are made.

Debian's own interpreter is named above because python3-pil and python3-numpy
are installed for it; a python3 earlier on PATH (pyenv, a venv) may lack them.
"""
import argparse
import json
import math
import os
import sys

try:
    import numpy as np
    from PIL import Image, ImageDraw, ImageFilter, ImageFont, ImageOps
except ImportError as missing:
    sys.exit(f"make-samples: the Python module {missing.name} is missing "
             "(apt-get install python3-pil python3-numpy, or run scripts/install-deps.sh)")

FONT_FOLDER = "/usr/share/fonts/truetype/dejavu"
A4_MM = (210.0, 297.0)
MM_PER_POINT = 25.4 / 72
INK = (28, 28, 34)
PAPER = (246, 244, 238)
MANIFEST = "samples.json"
MARGIN_MM = 15


class Page:
    """A printed page in millimetres: what is drawn on it, and the lines a reader would read."""

    def __init__(self, description):
        self.description = description
        self.size_mm = A4_MM
        self.drawings = []
        self.lines = []
        self.table = None
        self.picture = None

    def text(self, x, y, words, points, face="DejaVuSerif", align="left"):
        """One line of text with its baseline at y; x is its left end, or its right end when align is right."""
        self.drawings.append(("text", x, y, words, points, face, align))
        self.lines.append(words)

    def paragraph(self, x, y, lines, points, spacing, face="DejaVuSerif"):
        """Lines under each other; an empty line is a gap. Returns the baseline after the last."""
        for words in lines:
            if words:
                self.text(x, y, words, points, face)
            y += spacing
        return y

    def add_table(self, left, top, columns, rows, points, row_height):
        """A ruled table: the first row is the heading; columns are (width, align) in mm."""
        self.table = {"left": left, "top": top, "columns": columns, "rows": rows,
                      "points": points, "row_height": row_height}
        for row in rows:
            self.lines.append(" ".join(row))

    def add_picture(self, left, top, right, bottom, description):
        self.picture = {"box": (left, top, right, bottom), "description": description}


def letter():
    page = Page("a typed letter: letterhead, address, date and three paragraphs")
    page.text(25, 32, "Harbour Street Library", 20, "DejaVuSans-Bold")
    page.text(25, 40, "12 Harbour Street, Portsmouth PO1 2AB", 10, "DejaVuSans")
    page.text(25, 45.5, "Telephone 023 9281 4400", 10, "DejaVuSans")
    page.text(185, 62, "14 March 2024", 11, align="right")
    page.paragraph(25, 72, ["Ms Helen Fletcher", "Orchard Cottage, Mill Lane", "Winchester SO23 8QT"], 11, 5.5)
    page.text(25, 100, "Dear Ms Fletcher,", 11)
    y = page.paragraph(25, 112, [
        "Thank you for your kind letter about the reading room and for the",
        "photographs of the old harbour that you offered to the library.",
        "We would be delighted to keep them in our local history collection,",
        "where visitors can see them every weekday between nine and five.",
        "",
        "Our volunteers will scan each photograph before it goes on display,",
        "so that a copy stays safe even if the paper fades over the years.",
        "The prints themselves will rest in acid free folders in the archive",
        "room, and you are welcome to visit them whenever you wish.",
        "",
        "Please let us know which afternoon suits you best next month. We",
        "could then meet at the front desk and look at the collection together.",
    ], 11, 6.2)
    page.paragraph(25, y + 8, ["Yours sincerely,", "", "", "Thomas Reed", "Head Librarian"], 11, 6.2)
    return page


def sales_table():
    page = Page("a report with a ruled table of figures")
    page.text(20, 34, "Quarterly Sales Report", 22, "DejaVuSans-Bold")
    page.text(20, 44, "Green Valley Garden Centre, first quarter 2024", 12, "DejaVuSans")
    page.paragraph(20, 60, ["Sales rose in every region this quarter, led by the",
                            "new shop in the east that opened in January."], 12, 7)
    page.add_table(20, 80, [(42, "left"), (32, "right"), (32, "right"), (32, "right"), (32, "right")], [
        ["Region", "January", "February", "March", "Total"],
        ["North", "12,450", "13,100", "14,275", "39,825"],
        ["South", "9,830", "10,215", "11,040", "31,085"],
        ["East", "4,120", "7,560", "9,905", "21,585"],
        ["West", "8,760", "8,940", "9,310", "27,010"],
        ["Total", "35,160", "39,815", "44,530", "119,505"],
    ], 12, 11)
    page.paragraph(20, 160, ["All figures in pounds, before tax.",
                             "Prepared by the accounts office on 2 April 2024."], 11, 6.5)
    return page


def newsletter():
    page = Page("a newsletter page: heading, a printed photograph with its caption, three paragraphs")
    page.text(25, 30, "The Valley Walking Club", 24, "DejaVuSerif-Bold")
    page.text(25, 39, "Autumn Newsletter", 13, "DejaVuSans")
    page.add_picture(25, 48, 185, 138, "a landscape photograph: sky, sun, hills, a lake and trees")
    page.text(25, 145, "Sunrise over the lake, seen from Beacon Hill.", 9, "DejaVuSans")
    page.paragraph(25, 160, [
        "Twenty two members joined the October walk to Beacon Hill, the",
        "longest route of the year. We left the village hall at six in the",
        "morning and reached the summit just as the sun rose over the lake.",
        "",
        "The winter programme starts on the first Sunday of December with a",
        "gentle walk along the river. Warm boots and a flask of tea are",
        "strongly recommended, as the path can be wet after heavy rain.",
        "",
        "New members are always welcome. Ask at the village shop or write to",
        "the club secretary for a copy of the full walking calendar.",
    ], 11, 6.2)
    return page


def notice():
    page = Page("a notice of a meeting with a numbered agenda")
    page.text(25, 40, "Notice of Annual Meeting", 20, "DejaVuSans-Bold")
    page.paragraph(25, 60, [
        "The annual meeting of the Riverside Allotment Society will be held",
        "in the community hall on Thursday 6 June at half past seven.",
    ], 11, 6.5)
    page.text(25, 85, "Agenda", 14, "DejaVuSans-Bold")
    page.paragraph(30, 97, [
        "1. Minutes of the last meeting",
        "2. Treasurer's report and accounts",
        "3. Election of the committee",
        "4. Any other business",
    ], 12, 8)
    page.text(25, 140, "Tea and cake will be served after the meeting.", 11)
    return page


class Shot:
    """How the camera saw the page: photo size, how large and where the page lies, turned and tilted."""

    def __init__(self, name, page, size, table, seed, fill, turn, keystone, lean=0.0, offset=(0.0, 0.0),
                 orientation=1):
        self.name, self.page, self.size, self.table, self.seed = name, page, size, table, seed
        self.fill, self.turn, self.keystone, self.lean, self.offset = fill, turn, keystone, lean, offset
        self.orientation = orientation

    def corners(self):
        """The page's corners in the photo (top left, top right, bottom right, bottom left)."""
        width, height = self.size
        page_h = self.fill * height
        page_w = page_h * self.page.size_mm[0] / self.page.size_mm[1]
        # Seen from a little below the page: the far (top) edge is shorter and a little nearer.
        top = -page_h / 2 * (1 - (1 - self.keystone) / 2)
        quad = [(-page_w / 2 * self.keystone + self.lean * page_w, top),
                (page_w / 2 * self.keystone + self.lean * page_w, top),
                (page_w / 2, page_h / 2), (-page_w / 2, page_h / 2)]
        angle = math.radians(self.turn)
        cx = width / 2 + self.offset[0] * width
        cy = height / 2 + self.offset[1] * height
        return [(cx + x * math.cos(angle) - y * math.sin(angle), cy + x * math.sin(angle) + y * math.cos(angle))
                for x, y in quad]


def homography(source, target):
    """The 8 coefficients of the projective map taking the four source points to the four target points."""
    rows, values = [], []
    for (x, y), (u, v) in zip(source, target):
        rows.append([x, y, 1, 0, 0, 0, -u * x, -u * y])
        values.append(u)
        rows.append([0, 0, 0, x, y, 1, -v * x, -v * y])
        values.append(v)
    return np.linalg.solve(np.array(rows, float), np.array(values, float))


def apply(coefficients, x, y):
    a, b, c, d, e, f, g, h = coefficients
    den = g * x + h * y + 1
    return (a * x + b * y + c) / den, (d * x + e * y + f) / den


def smooth_noise(rng, width, height, cells_x, cells_y):
    """Noise in 0..1 that changes slowly: a coarse random grid, smoothly enlarged."""
    coarse = rng.random((cells_y, cells_x)).astype(np.float32)
    return np.asarray(Image.fromarray(coarse, "F").resize((width, height), Image.BICUBIC))


def font(face, points, px_per_mm):
    return ImageFont.truetype(os.path.join(FONT_FOLDER, face + ".ttf"), max(1, round(points * MM_PER_POINT * px_per_mm)))


def landscape(rng, width, height):
    """A photograph-like picture: sky with a sun, two ranges of hills, a lake with ripples, trees."""
    y, x = np.mgrid[0:height, 0:width].astype(np.float32)
    fy, fx = y / height, x / width
    top, horizon = np.array([70, 120, 190], np.float32), np.array([235, 205, 165], np.float32)
    sky = top + (horizon - top) * (fy[..., None] / 0.62).clip(0, 1) ** 0.8
    sun = np.exp(-(((fx - 0.68) * width) ** 2 + ((fy - 0.42) * height) ** 2) / (0.09 * height) ** 2)
    picture = sky + sun[..., None] * np.array([60, 40, 10], np.float32)
    picture[np.hypot((fx - 0.68) * width, (fy - 0.42) * height) < 0.05 * height] = (255, 245, 215)
    column = np.arange(width, dtype=np.float32) / width
    far = 0.50 + 0.05 * np.sin(column * 9 + 1) + 0.03 * np.sin(column * 23)
    near = 0.60 + 0.04 * np.sin(column * 5 + 2) + 0.02 * np.sin(column * 31 + 1)
    shore = 0.70
    picture[fy > far[None, :]] = (120, 125, 150)
    texture = smooth_noise(rng, width, height, max(2, width // 25), max(2, height // 25))
    green = np.array([55, 95, 45], np.float32) * (0.8 + 0.4 * texture[..., None])
    hills = (fy > near[None, :]) & (fy <= shore)
    picture[hills] = green[hills]
    # The lake mirrors the sky above the horizon, darker and rippled.
    lake = fy > shore
    mirror = ((2 * shore - fy) * height).clip(0, height - 1).astype(int)
    ripple = 0.75 + 0.12 * np.sin(y * 1.3 + 3 * np.sin(x * 0.05))
    picture[lake] = (picture[mirror, x.astype(int)] * ripple[..., None])[lake]
    for base_x, tree_h in ((0.05, 0.22), (0.10, 0.17), (0.14, 0.20), (0.86, 0.24), (0.91, 0.18), (0.96, 0.21)):
        tree = (fy > 0.72 - tree_h + np.abs(fx - base_x) * tree_h / 0.025) & (fy < 0.74)
        picture[tree] = (25, 50, 30)
    return Image.fromarray(picture.clip(0, 255).astype(np.uint8), "RGB")


def render_page(page, px_per_mm, rng):
    """The flat page as printed, at px_per_mm."""
    width = round(page.size_mm[0] * px_per_mm)
    height = round(page.size_mm[1] * px_per_mm)
    fibres = smooth_noise(rng, width, height, width // 3, height // 3) - 0.5
    paper = np.array(PAPER, np.float32) + 6 * fibres[..., None]
    image = Image.fromarray(paper.clip(0, 255).astype(np.uint8), "RGB")
    draw = ImageDraw.Draw(image)
    mm = px_per_mm
    for _, x, y, words, points, face, align in page.drawings:
        typeface = font(face, points, mm)
        length = typeface.getlength(words) / mm
        left = x if align == "left" else x - length
        # Every listed line must be printed whole, inside the page's margins.
        if left < MARGIN_MM or left + length > page.size_mm[0] - MARGIN_MM:
            sys.exit(f"make-samples: the line {words!r} runs into the page's margin")
        draw.text((x * mm, y * mm), words, font=typeface, fill=INK, anchor="ls" if align == "left" else "rs")
    if page.table:
        draw_table(draw, page.table, mm)
    if page.picture:
        left, top, right, bottom = (round(v * mm) for v in page.picture["box"])
        picture = landscape(rng, right - left, bottom - top)
        # Printed ink never reaches the paper's white or a true black.
        printed = np.asarray(picture, np.float32) * 0.86 + 14
        image.paste(Image.fromarray(printed.astype(np.uint8), "RGB"), (left, top))
    return image


def draw_table(draw, table, mm):
    left, top, columns, rows = table["left"], table["top"], table["columns"], table["rows"]
    row_height = table["row_height"]
    right = left + sum(width for width, _ in columns)
    bottom = top + row_height * len(rows)
    draw.rectangle([left * mm, top * mm, right * mm, (top + row_height) * mm], fill=(215, 215, 212))
    for r, row in enumerate(rows):
        typeface = font("DejaVuSans-Bold" if r in (0, len(rows) - 1) else "DejaVuSans", table["points"], mm)
        baseline = (top + r * row_height + row_height * 0.68) * mm
        x = left
        for (width, align), cell in zip(columns, row):
            at = (x + 2.5) if align == "left" else (x + width - 2.5)
            draw.text((at * mm, baseline), cell, font=typeface, fill=INK, anchor="ls" if align == "left" else "rs")
            x += width
    line = max(1, round(0.35 * mm))
    for r in range(len(rows) + 1):
        y = (top + r * row_height) * mm
        draw.line([(left * mm, y), (right * mm, y)], fill=INK, width=line)
    x = left
    for width, _ in columns + [(0, "")]:
        draw.line([(x * mm, top * mm), (x * mm, bottom * mm)], fill=INK, width=line)
        x += width


def table_surface(kind, rng, width, height):
    """A table top darker than the paper: wood, a grey desk or dark cloth."""
    y = np.arange(height, dtype=np.float32)[:, None]
    mottle = smooth_noise(rng, width, height, 12, 9)
    if kind == "wood":
        streaks = smooth_noise(rng, width, height, 6, max(2, height // 5))
        rings = np.sin(y * 0.045 + 6 * smooth_noise(rng, width, height, 5, 4))
        shade = 0.75 + 0.25 * streaks + 0.08 * rings + 0.1 * mottle
        colour = np.array([105, 68, 42], np.float32)
    elif kind == "desk":
        shade = 0.85 + 0.2 * mottle + 0.08 * smooth_noise(rng, width, height, width // 4, height // 4)
        colour = np.array([70, 72, 76], np.float32)
    else:
        weave = smooth_noise(rng, width, height, width // 2, height // 2)
        shade = 0.8 + 0.15 * mottle + 0.12 * weave
        colour = np.array([38, 52, 70], np.float32)
    return colour * shade[..., None]


def photograph(shot):
    """The camera's picture of the page: page on the table, light, blur and noise, as 8-bit RGB."""
    rng = np.random.default_rng(shot.seed)
    width, height = shot.size
    corners = shot.corners()
    page_px_per_mm = shot.fill * height / shot.page.size_mm[1]
    flat = render_page(shot.page, page_px_per_mm, rng)
    flat_w, flat_h = flat.size
    # Pixel (i, j) covers i..i+1 and j..j+1, as PIL samples it, so the corners are exact points.
    to_page = homography(corners, [(0, 0), (flat_w, 0), (flat_w, flat_h), (0, flat_h)])
    # A rim of paper outside the page, so the edge pixels the page partly covers blend
    # paper with table and not with the transform's black.
    rim = 4
    padded = ImageOps.expand(flat, rim, PAPER)
    g, h = to_page[6:]
    to_padded = tuple(to_page[:6] + rim * np.array([g, h, 1, g, h, 1])) + (g, h)
    seen = np.asarray(padded.transform((width, height), Image.PERSPECTIVE, to_padded, Image.BICUBIC), np.float32)

    # How much of each photo pixel the page covers, from its distance to the page's edge.
    ys, xs = np.mgrid[0:height, 0:width].astype(np.float64)
    u, v = apply(to_page, xs + 0.5, ys + 0.5)
    inside = np.minimum(np.minimum(u, flat_w - u), np.minimum(v, flat_h - v)) * (shot.fill * height / flat_h)
    cover = np.clip(inside + 0.5, 0, 1).astype(np.float32)
    del xs, ys, u, v, inside

    ground = table_surface(shot.table, rng, width, height)
    reach = height / 120
    shadow = Image.fromarray((cover * 255).astype(np.uint8), "L")
    shadow = shadow.transform(shadow.size, Image.AFFINE, (1, 0, -reach, 0, 1, -reach * 1.3))
    shadow = np.asarray(shadow.filter(ImageFilter.GaussianBlur(reach * 1.5)), np.float32) / 255
    ground *= (1 - 0.5 * shadow)[..., None]
    picture = ground * (1 - cover[..., None]) + seen * cover[..., None]
    del ground, seen, shadow, cover

    # Light from the upper left, falling off towards the corners, a little warm.
    fy = (np.arange(height, dtype=np.float32) / height)[:, None]
    fx = (np.arange(width, dtype=np.float32) / width)[None, :]
    light = 1.02 - 0.12 * (fx * 0.6 + fy * 0.4) - 0.18 * ((fx - 0.45) ** 2 + (fy - 0.4) ** 2)
    picture *= light[..., None] * np.array([1.0, 0.98, 0.93], np.float32)
    blurred = Image.fromarray(picture.clip(0, 255).astype(np.uint8), "RGB")
    picture = np.asarray(blurred.filter(ImageFilter.GaussianBlur(height / 1800)), np.float32)

    # Sensor noise: stronger in the dark, partly shared by the three channels.
    strength = 1.5 + 3.5 * (1 - picture.mean(axis=2, keepdims=True) / 255)
    grain = rng.standard_normal((height, width, 1), np.float32) + 0.6 * rng.standard_normal(
        (height, width, 3), np.float32)
    picture += grain * strength
    return Image.fromarray(picture.clip(0, 255).astype(np.uint8), "RGB"), corners


def save_jpeg(image, path, orientation):
    """Writes the JPEG under a temporary name first, so a stopped run leaves no half file."""
    extra = {}
    if orientation != 1:
        # The camera was held upright: the sensor's rows are the picture's columns.
        exif = Image.Exif()
        exif[0x0112] = orientation
        extra["exif"] = exif.tobytes()
        image = image.transpose(Image.ROTATE_90)
    partial = path + ".part"
    image.save(partial, "JPEG", quality=90, subsampling="4:2:0", **extra)
    os.replace(partial, path)


def describe(shot, corners):
    page = shot.page
    flat_to_photo = homography([(0, 0), (page.size_mm[0], 0), page.size_mm, (0, page.size_mm[1])], corners)

    def in_photo(x, y):
        return [round(c, 2) for c in apply(flat_to_photo, x, y)]

    entry = {
        "file": shot.name,
        "shows": page.description,
        "width": shot.size[0],
        "height": shot.size[1],
        "exif_orientation": shot.orientation,
        "page_mm": list(page.size_mm),
        "corners": {name: [round(c, 2) for c in point]
                    for name, point in zip(("top_left", "top_right", "bottom_right", "bottom_left"), corners)},
        "lines": page.lines,
    }
    if page.table:
        entry["table"] = page.table["rows"]
    if page.picture:
        left, top, right, bottom = page.picture["box"]
        entry["picture"] = {"shows": page.picture["description"],
                            "corners": [in_photo(left, top), in_photo(right, top),
                                        in_photo(right, bottom), in_photo(left, bottom)]}
    return entry


def shots(with_orientation):
    made = [
        Shot("page1.jpg", letter(), (2592, 1944), "wood", 1, fill=0.88, turn=-2.0, keystone=0.96,
             lean=0.01, offset=(0.02, 0.0)),
        Shot("page2.jpg", sales_table(), (1600, 1200), "desk", 2, fill=0.84, turn=3.0, keystone=0.97,
             lean=-0.01, offset=(-0.03, 0.01)),
        Shot("page3.jpg", newsletter(), (4000, 3000), "cloth", 3, fill=0.86, turn=-1.0, keystone=0.94,
             offset=(0.01, -0.01)),
    ]
    if with_orientation:
        made.append(Shot("page4.jpg", notice(), (1944, 2592), "wood", 4, fill=0.80, turn=1.5, keystone=0.97,
                         orientation=6))
    return made


def main():
    parser = argparse.ArgumentParser(description="Makes the sample photographs of printed pages.")
    parser.add_argument("folder", help="where the JPEGs and samples.json go")
    parser.add_argument("--orientation-sample", action="store_true",
                        help="also make page4.jpg, stored turned and tagged EXIF Orientation 6")
    options = parser.parse_args()
    os.makedirs(options.folder, exist_ok=True)
    manifest_path = os.path.join(options.folder, MANIFEST)
    if os.path.exists(manifest_path):
        os.remove(manifest_path)
    entries = []
    for shot in shots(options.orientation_sample):
        image, corners = photograph(shot)
        save_jpeg(image, os.path.join(options.folder, shot.name), shot.orientation)
        entries.append(describe(shot, corners))
    stale = os.path.join(options.folder, "page4.jpg")
    if not options.orientation_sample and os.path.exists(stale):
        os.remove(stale)
    manifest = {
        "coordinates": "photo pixels as shown (after the EXIF orientation), x right and y down from the "
                       "photo's top left corner; pixel (i, j) covers i..i+1, j..j+1",
        "samples": entries,
    }
    with open(manifest_path + ".part", "w", encoding="utf-8") as out:
        json.dump(manifest, out, indent=2)
        out.write("\n")
        out.flush()
        os.fsync(out.fileno())
    os.replace(manifest_path + ".part", manifest_path)


if __name__ == "__main__":
    main()
